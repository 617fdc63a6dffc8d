#pragma once
// The star shop (stand-in until the shop is built): only the star total that the
// game scene's first-play reward refreshes.
#include "engine/object.h"

namespace kiru {
class Text;
}

class ShopController : public kiru::Component {
public:
    // The scene's shop, set when its object is created.
    static inline ShopController* instance = nullptr;
    kiru::Text* text_totalStar = nullptr;  // "= " and the star currency

    void awake() override { registerInstance(instance); }
    // Shows "= " followed by the stored star currency in text_totalStar.
    void updateTotalStar();
};
