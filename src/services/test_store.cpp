#include "services/test_store.h"
#include <algorithm>
#include <nlohmann/json.hpp>
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/overlay.h"
#include "engine/strings.h"
#include "engine/ui.h"

namespace kiru {

namespace {
constexpr const char* kFormat = "kiru-test-store-1";
const Color kWhite{1, 1, 1, 1};
const Color kInk{0.17f, 0.23f, 0.4f, 1};
const Color kWarm{0.23f, 0.18f, 0.16f, 1};

std::string priceText(double price) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", price);
    return buf;
}
}

const std::vector<StoreProduct>& TestStore::catalogue() {
    static const std::vector<StoreProduct> c = {
        {"paket1", "kiru.test.paket1", "Paket 1", 6000, "IDR", true},
        {"paket2", "kiru.test.paket2", "Paket 2", 9000, "IDR", true},
        {"paket3", "kiru.test.paket3", "Paket 3", 9000, "IDR", true},
        {"paket4", "kiru.test.paket4", "Paket 4", 12000, "IDR", true},
        {"paket5", "kiru.test.paket5", "Paket 5", 15000, "IDR", true},
    };
    return c;
}

TestStore::TestStore(const std::string& dir) {
    if (!dir.empty()) path_ = dir + "/" + kFileName;
    load();
}

TestStore::~TestStore() = default;

void TestStore::load() {
    if (path_.empty()) return;
    std::string text, error;
    const FileStatus st = readSmallFile(path_, 64 * 1024, text, error);
    if (st == FileStatus::Missing) return;
    if (st != FileStatus::Read) {
        Log::write("test store : file not used", error);
        path_.clear();
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* list = nullptr;
    if (doc.is_object()) {
        auto f = doc.find("format");
        auto p = doc.find("pending");
        if (f != doc.end() && f->is_string() && *f == kFormat && p != doc.end() && p->is_array()) list = &*p;
    }
    if (!list) {
        std::string err;
        const std::string aside = moveAside(path_, "damaged", err);
        Log::write("test store : damaged file moved aside", aside.empty() ? err : aside);
        if (aside.empty()) path_.clear();
        return;
    }
    for (const auto& e : *list) {
        if (pending_.size() >= kMaxPending) break;
        if (e.is_string() && !e.get<std::string>().empty() && e.get<std::string>().size() <= 64)
            pending_.push_back(e.get<std::string>());
    }
}

void TestStore::save() {
    if (path_.empty()) return;
    nlohmann::json doc = {{"format", kFormat}, {"pending", pending_}};
    std::string error;
    if (!writeFileAtomic(path_, doc.dump(1) + "\n", error)) Log::write("test store : cannot write", error);
}

void TestStore::initialize(const std::vector<std::string>& consumableIds, PurchaseListener* listener) {
    listener_ = listener;
    registered_ = consumableIds;
    initializing_ = true;
}

const StoreProduct* TestStore::product(const std::string& id) const {
    if (!initialized_) return nullptr;
    auto it = products_.find(id);
    return it == products_.end() ? nullptr : &it->second;
}

void TestStore::poll() {
    if (initializing_) {
        initializing_ = false;
        if (!listener_) return;
        if (failing_) {
            listener_->OnInitializeFailed("PurchasingUnavailable");
            return;
        }
        products_.clear();
        for (const std::string& id : registered_)
            for (const StoreProduct& p : catalogue())
                if (p.id == id) products_[id] = p;
        initialized_ = true;
        listener_->OnInitialized();
        // Purchases of an earlier run that were never answered complete come now.
        const std::vector<std::string> earlier = pending_;
        for (const std::string& id : earlier) deliver(id);
    }
}

void TestStore::deliver(const std::string& id) {
    if (!listener_) return;
    Log::write("test store : delivering", id);
    if (listener_->ProcessPurchase(id) == PurchaseProcessingResult::Complete) {
        auto it = std::find(pending_.begin(), pending_.end(), id);
        if (it != pending_.end()) pending_.erase(it);
        save();
    } else {
        Log::write("test store : left pending", id);
    }
}

void TestStore::initiatePurchase(const std::string& id) {
    const StoreProduct* p = product(id);
    if (!p || !listener_) {
        if (listener_) {
            StoreProduct unknown;
            unknown.id = unknown.storeSpecificId = id;
            listener_->OnPurchaseFailed(unknown, "ProductUnavailable");
        }
        return;
    }
    if (dialogShown()) {
        listener_->OnPurchaseFailed(*p, "ExistingPurchasePending");
        return;
    }
    asking_ = id;
    showDialog(*p);
}

bool TestStore::dialogShown() const { return dialog_ && dialog_->alive() && dialog_->shown(); }

void TestStore::showDialog(const StoreProduct& p) {
    Engine* e = Engine::current();
    if (!e) return;
    if (!dialog_ || !dialog_->alive() || &dialog_->engine() != e) {
        dialog_ = std::make_unique<Overlay>(*e, "TestStoreDialog");
        dialog_->onKey([this](const std::string& key) {
            if (key == "Escape") cancel();
            else if (key == "Return") confirm();
        });
    }
    Overlay& o = *dialog_;
    o.clear();
    GameObject* panel = o.image("Panel", nullptr, {0, 0}, {640, 400}, "panel_small");
    o.text("Title", panel, {0, 138}, {560, 50}, "store.dialog_title", 34, kInk);
    GameObject* body = o.text("Body", panel, {0, 50}, {560, 100}, "", 28, kWarm, "bubble");
    if (auto* t = body->get<Text>())
        t->text = trf("store.dialog_body", {{"product", p.title}, {"price", priceText(p.localizedPrice)}});
    o.text("NoCharge", panel, {0, -36}, {560, 60}, "store.no_charge", 22, Color{0.66f, 0.28f, 0.16f, 1});
    GameObject* buy = o.button("BuyButton", panel, {-130, -128}, {220, 72}, "btn_green", [this] { confirm(); });
    o.text("Label", buy, {0, 5}, {200, 52}, "store.buy", 30, kWhite);
    GameObject* no = o.button("CancelButton", panel, {130, -128}, {220, 72}, "btn_primary", [this] { cancel(); });
    o.text("Label", no, {0, 5}, {200, 52}, "store.cancel", 30, kWhite);
    o.show();
    Log::write("test store : asking", p.id);
}

void TestStore::confirm() {
    if (!dialogShown()) return;
    dialog_->hide();
    const std::string id = asking_;
    asking_.clear();
    if (pending_.size() >= kMaxPending) {
        if (const StoreProduct* p = product(id)) listener_->OnPurchaseFailed(*p, "ExistingPurchasePending");
        return;
    }
    // Kept before it is delivered: a game stopped now gets it at its next start.
    pending_.push_back(id);
    save();
    deliver(id);
}

void TestStore::cancel() {
    if (!dialogShown()) return;
    dialog_->hide();
    const std::string id = asking_;
    asking_.clear();
    if (const StoreProduct* p = product(id); p && listener_) listener_->OnPurchaseFailed(*p, "UserCancelled");
}

}
