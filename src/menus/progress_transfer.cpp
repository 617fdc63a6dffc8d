#include "menus/progress_transfer.h"
#include <algorithm>
#include "engine/cli.h"
#include "engine/files.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/overlay.h"
#include "engine/ui.h"
#include "state/game_data.h"
#include "state/progress_file.h"

using kiru::Log;
using kiru::ProgressFile;

static const bool registered = kiru::ComponentType<ProgressTransfer>("ProgressTransfer")
    .field("folder", &ProgressTransfer::folder)
    .op("OnExportProgress", &ProgressTransfer::OnExportProgress)
    .op("OnImportProgress", &ProgressTransfer::OnImportProgress)
    .op("ChooseFile", &ProgressTransfer::ChooseFile)
    .op("ConfirmImport", &ProgressTransfer::ConfirmImport)
    .op("ClosePanels", &ProgressTransfer::ClosePanels)
    .done();

namespace {
const kiru::Color kInk{0.17f, 0.2f, 0.35f, 1};
const kiru::Color kBody{0.23f, 0.18f, 0.16f, 1};
const kiru::Color kWhite{1, 1, 1, 1};
const kiru::Color kFaded{0.45f, 0.42f, 0.4f, 1};
// A folder with more entries than this is not looked through further.
constexpr int kMaxEntriesLooked = 10000;

using kiru::fileNameOf;

// A path to show: its folder on one line and the file's name on the next, so a long path
// breaks where a reader expects rather than inside a name.
std::string shownPath(const std::string& path) {
    const std::string up = kiru::parentFolder(path);
    if (up.empty() || path.size() < 40) return path;
    return up + "/\n" + kiru::fileNameOf(path);
}

void setText(kiru::GameObject* o, const std::string& text) {
    if (o)
        if (auto* t = o->get<kiru::Text>()) t->text = text;
}
}  // namespace

ProgressTransfer::ProgressTransfer() = default;
ProgressTransfer::~ProgressTransfer() = default;

void ProgressTransfer::awake() { registerInstance(instance); }

std::string ProgressTransfer::exportFolder() const { return folder.empty() ? engine().port().sharedFolder(kiru::SharedFile::Progress) : folder; }

std::vector<std::string> ProgressTransfer::progressFiles(const std::string& dir) {
    struct Found {
        std::string path;
        long long written;
    };
    std::vector<Found> found;
    for (const kiru::FolderEntry& e : kiru::listFolder(dir, kMaxEntriesLooked).value_or(std::vector<kiru::FolderEntry>{})) {
        const std::string& name = e.name;
        if (name.rfind(ProgressFile::kPrefix, 0) != 0 || name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0)
            continue;
        if (!e.regular) continue;
        found.push_back({kiru::joinPath(dir, name), e.modified});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.path);
    return out;
}

// ---------------------------------------------------------------- export

void ProgressTransfer::OnExportProgress() {
    ClosePanels();
    const std::string dir = exportFolder();
    std::string error;
    if (dir.empty()) error = "no documents folder and no home folder";
    else kiru::makeFolders(dir, error);
    std::string path;
    if (error.empty()) {
        // A new file every time: two exports in one second get "-2", "-3", ...
        const std::string base = ProgressFile::fileName(engine().now());
        path = kiru::joinPath(dir, base);
        for (int n = 2; kiru::pathExists(path) && n < 100; ++n)
            path = kiru::joinPath(dir, base.substr(0, base.size() - 5) + "-" + std::to_string(n) + ".json");
        ProgressFile::exportTo(engine().prefs(), path, engine().now(), error);
    }
    if (!error.empty()) {
        Log::write("progress export failed", error);
        showMessage("progress.export_failed_title", "progress.export_failed_body", dir);
        return;
    }
    Log::write("progress exported", path);
    showMessage("progress.export_title", "progress.export_body", shownPath(path));
}

// ---------------------------------------------------------------- import

void ProgressTransfer::OnImportProgress() {
    ClosePanels();
    const std::string dir = exportFolder();
    auto files = dir.empty() ? std::vector<std::string>{} : progressFiles(dir);
    // Each file is read as an import reads it; the newest written are ordered by the date
    // they carry (a copied file keeps its own), those without one after them.
    constexpr size_t kRead = 50;
    struct Seen { std::string path; ProgressFile::Summary summary; };
    std::vector<Seen> seen;
    for (size_t i = 0; i < files.size() && i < kRead; ++i) seen.push_back({files[i], ProgressFile::summarise(files[i])});
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        if (a.summary.when.has_value() != b.summary.when.has_value()) return a.summary.when.has_value();
        return a.summary.when && *b.summary.when < *a.summary.when;
    });
    more_ = std::max(0, int(files.size()) - kListed);
    if (int(seen.size()) > kListed) seen.resize(kListed);
    listed_.clear();
    summaries_.clear();
    for (auto& f : seen) {
        listed_.push_back(f.path);
        summaries_.push_back(f.summary);
    }
    Log::write("progress files found", std::to_string(listed_.size() + more_));
    showList();
}

std::string ProgressTransfer::describe(const ProgressFile::Summary& file, const std::string& path) const {
    std::string date = fileNameOf(path);
    if (file.when) date = file.when->format().substr(0, 16);
    if (!file.sound) return engine().strings().format("progress.file_damaged", {{"date", date}});
    return engine().strings().format("progress.file_row", {{"date", date}, {"stars", std::to_string(file.stars)},
                                                           {"world", std::to_string(file.worldsReached)}});
}

void ProgressTransfer::ChooseFile(int index) {
    // A damaged file is listed as such and cannot be chosen.
    if (index < 0 || index >= int(listed_.size()) || !summaries_[size_t(index)].sound) return;
    chosen_ = listed_[index];
    showConfirm();
}

void ProgressTransfer::ConfirmImport() {
    if (chosen_.empty()) return;
    const std::string file = chosen_;
    chosen_.clear();
    ClosePanels();
    std::string backup, error;
    if (!ProgressFile::importFrom(engine().prefs(), file, backup, error)) {
        Log::write("progress import refused", error);
        showMessage("progress.refused_title", "progress.refused_body", fileNameOf(file));
        return;
    }
    Log::write("progress imported", file);
    if (!backup.empty()) Log::write("store kept as", backup);
    // Everything that shows progress reads it again: the cached stars, the display
    // settings, the texts, and the scene itself, loaded afresh under the message.
    GameData::Load();
    engine().applyDisplaySettings();
    engine().refreshTexts();
    if (!engine().activeScene().empty()) engine().loadScene(engine().activeScene());
    showMessage("progress.imported_title", "progress.imported_body", fileNameOf(file));
}

void ProgressTransfer::ClosePanels() {
    if (message_) message_->hide();
    if (list_) list_->hide();
}

bool ProgressTransfer::messageShown() const { return message_ && message_->shown(); }
bool ProgressTransfer::listShown() const { return list_ && list_->shown(); }

// ---------------------------------------------------------------- panels

kiru::Overlay& ProgressTransfer::messagePanel() {
    if (!message_ || !message_->alive()) {
        message_ = std::make_unique<kiru::Overlay>(engine(), "ProgressMessagePanel");
        message_->onKey([this](const std::string& key) {
            if (key == "Escape" || key == "Return") ClosePanels();
        });
    }
    return *message_;
}

kiru::Overlay& ProgressTransfer::listPanel() {
    if (!list_ || !list_->alive()) {
        list_ = std::make_unique<kiru::Overlay>(engine(), "ProgressListPanel");
        list_->onKey([this](const std::string& key) {
            if (!listShown()) return;
            if (key == "Escape") {
                if (chosen_.empty()) ClosePanels();
                else {
                    chosen_.clear();
                    showList();
                }
            } else if (key == "Return") {
                if (!chosen_.empty()) ConfirmImport();
                else if (!listed_.empty()) ChooseFile(0);
                else ClosePanels();
            }
        });
    }
    return *list_;
}

void ProgressTransfer::showMessage(const std::string& titleKey, const std::string& bodyKey, const std::string& detail) {
    kiru::Overlay& o = messagePanel();
    o.clear();
    kiru::GameObject* panel = o.image("Panel", nullptr, {0, 0}, {760, 480}, "panel");
    o.text("Title", panel, {0, 150}, {640, 60}, titleKey, 40, kInk);
    o.text("Body", panel, {0, 62}, {640, 90}, bodyKey, 28, kBody, "bubble");
    setText(o.text("Detail", panel, {0, -32}, {660, 96}, "", 24, kInk), detail);
    kiru::GameObject* ok = o.button("OkButton", panel, {0, -150}, {260, 84}, "btn_primary", [this] { ClosePanels(); });
    o.text("Label", ok, {0, 6}, {240, 60}, "progress.ok", 30, kWhite);
    o.show();
}

void ProgressTransfer::showList() {
    kiru::Overlay& o = listPanel();
    o.clear();
    kiru::GameObject* panel = o.image("Panel", nullptr, {0, 0}, {760, 480}, "panel");
    o.text("Title", panel, {0, 172}, {560, 56}, "progress.import_title", 38, kInk);
    kiru::GameObject* close = o.button("CloseButton", panel, {330, 190}, {96, 96}, "btn_round", [this] { ClosePanels(); });
    o.image("Icon", close, {0, 4}, {56, 56}, "icon_close");
    const std::string dir = exportFolder();
    if (listed_.empty()) {
        o.text("Body", panel, {0, 60}, {620, 90}, "progress.import_none", 28, kBody, "bubble");
        setText(o.text("Detail", panel, {0, -30}, {660, 90}, "", 24, kInk), dir);
        kiru::GameObject* ok = o.button("OkButton", panel, {0, -150}, {260, 84}, "btn_primary", [this] { ClosePanels(); });
        o.text("Label", ok, {0, 6}, {240, 60}, "progress.ok", 30, kWhite);
        o.show();
        return;
    }
    setText(o.text("Folder", panel, {0, 130}, {660, 30}, "", 20, kBody),
            engine().strings().format("progress.import_from", {{"folder", dir}}));
    for (int i = 0; i < int(listed_.size()); ++i) {
        kiru::GameObject* row = o.button("File" + std::to_string(i + 1), panel, {0, 80.f - 56.f * i}, {600, 50},
                                         "btn_secondary", [this, i] { ChooseFile(i); });
        const bool sound = summaries_[size_t(i)].sound;
        if (auto* b = row->get<kiru::Button>(); b && !sound) b->interactable = false;
        setText(o.text("Label", row, {0, 3}, {570, 40}, "", 22, sound ? kInk : kFaded),
                describe(summaries_[size_t(i)], listed_[size_t(i)]));
    }
    if (more_ > 0)
        setText(o.text("More", panel, {0, -186}, {620, 28}, "", 20, kBody),
                engine().strings().format("progress.import_more", {{"count", std::to_string(more_)}}));
    o.show();
}

void ProgressTransfer::showConfirm() {
    kiru::Overlay& o = listPanel();
    o.clear();
    kiru::GameObject* panel = o.image("Panel", nullptr, {0, 0}, {760, 480}, "panel");
    o.text("Title", panel, {0, 150}, {640, 60}, "progress.confirm_title", 40, kInk);
    o.text("Body", panel, {0, 60}, {640, 100}, "progress.confirm_body", 28, kBody, "bubble");
    const auto at = std::find(listed_.begin(), listed_.end(), chosen_);
    setText(o.text("Detail", panel, {0, -32}, {660, 40}, "", 24, kInk),
            at == listed_.end() ? fileNameOf(chosen_) : describe(summaries_[size_t(at - listed_.begin())], chosen_));
    kiru::GameObject* load = o.button("LoadButton", panel, {-150, -150}, {260, 84}, "btn_green", [this] { ConfirmImport(); });
    o.text("Label", load, {0, 6}, {240, 60}, "progress.load", 30, kWhite);
    kiru::GameObject* cancel = o.button("CancelButton", panel, {150, -150}, {260, 84}, "btn_secondary", [this] {
        chosen_.clear();
        showList();
    });
    o.text("Label", cancel, {0, 6}, {240, 60}, "progress.cancel", 30, kInk);
    o.show();
}
