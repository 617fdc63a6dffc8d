#include "menus/gallery_controller.h"
#include "engine/log.h"

namespace kiru {

static const bool registeredGallery =
    ComponentType<GalleryController>("GalleryController")
        .field("Pages", &GalleryController::Pages)
        .field("PageNumber", &GalleryController::PageNumber)
        .field("SFX", &GalleryController::SFX)
        .field("ClickClip", &GalleryController::ClickClip)
        .op("OnBtn_Next", &GalleryController::OnBtn_Next)
        .op("OnBtn_Prev", &GalleryController::OnBtn_Prev)
        .op("ShowPage", &GalleryController::ShowPage)
        .done();

void GalleryController::awake() {
    registerInstance(instance);
    pages.clear();
    if (Pages) pages = Pages->children();
}

void GalleryController::start() { ShowPage(0); }

void GalleryController::update() {
    // The keyboard steps too: Return forward, Backspace back.
    if (engine().input().keyDown("Return")) OnBtn_Next();
    if (engine().input().keyDown("Backspace")) OnBtn_Prev();
}

void GalleryController::OnBtn_Next() {
    click();
    ShowPage(current_ + 1);
}

void GalleryController::OnBtn_Prev() {
    click();
    ShowPage(current_ - 1);
}

void GalleryController::ShowPage(int index) {
    if (pages.empty()) {
        if (PageNumber) PageNumber->text = "0 / 0";
        return;
    }
    int n = pageCount();
    current_ = ((index % n) + n) % n;
    // Hide first, then show, so at no moment two pages are up.
    for (int i = 0; i < n; ++i)
        if (i != current_) pages[size_t(i)]->setActive(false);
    pages[size_t(current_)]->setActive(true);
    if (PageNumber) PageNumber->text = pageLabel();
    Log::write("gallery page", pageLabel() + " " + pages[size_t(current_)]->name());
}

std::string GalleryController::pageLabel() const {
    if (pages.empty()) return "0 / 0";
    return std::to_string(current_ + 1) + " / " + std::to_string(pageCount());
}

void GalleryController::click() {
    if (SFX && !ClickClip.empty()) {
        SFX->clip = ClickClip;
        SFX->play();
    }
}

}
