#pragma once
// The art gallery (`kiru --scene Gallery`): every character pose, every city at
// morning, day and night, every UI picture and the title art, one page at a time.
// The pages are the children of one "Pages" object; Next and Previous (also the
// Return and Backspace keys) step through them and wrap around at the ends.
#include <string>
#include <vector>
#include "engine/engine.h"
#include "engine/ui.h"

namespace kiru {

class GalleryController : public Component {
public:
    static inline GalleryController* instance = nullptr;

    GameObject* Pages = nullptr;        // parent of the pages, in showing order
    Text* PageNumber = nullptr;         // shows "n / N"
    AudioSource* SFX = nullptr;         // page-turn sound, optional
    AudioClip ClickClip;

    // The page objects (the children of `Pages`), gathered when the scene is created.
    std::vector<GameObject*> pages;

    void awake() override;
    void start() override;
    void update() override;

    // Shows the next page; after the last comes the first.
    void OnBtn_Next();
    // Shows the previous page; before the first comes the last.
    void OnBtn_Prev();
    // Shows page `index` (0-based, taken modulo the page count) and hides every other one.
    void ShowPage(int index);

    int pageCount() const { return int(pages.size()); }
    int currentPage() const { return current_; }
    // "n / N" for the page shown now.
    std::string pageLabel() const;

private:
    void click();
    int current_ = 0;
};

}
