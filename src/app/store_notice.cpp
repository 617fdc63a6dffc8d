#include "app/store_notice.h"
#include "engine/files.h"
#include "engine/engine.h"
#include "engine/strings.h"

namespace kiru {

StoreNotice& StoreNotice::create(Engine& engine) {
    Toast& toast = Toast::of(engine);
    GameObject* root = engine.createObject("StoreNotice");
    auto* notice = root->add<StoreNotice>("StoreNotice");
    notice->toast_ = &toast;
    engine.keepAcrossLoads(root);
    engine.activate(root);
    return *notice;
}

void StoreNotice::update() {
    const Preferences& prefs = engine().prefs();
    if (!toldOpened_) {
        toldOpened_ = true;
        if (prefs.opened() == Preferences::Opened::RestoredFromBackup) toast_->queue(tr(kRestored), {}, "store notice");
        else if (prefs.opened() == Preferences::Opened::Reset) toast_->queue(tr(kReset), {}, "store notice");
    }
    if (!toldSaves_ && prefs.savesFailing()) {
        toldSaves_ = true;
        toast_->queue(tr(kNotSaved), absolutePath(prefs.dir()), "store notice");
    }
}

}
