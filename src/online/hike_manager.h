#pragma once
// The native advertisement client (stand-in until it is built): never has an ad ready.
#include <string>
#include "engine/object.h"
#include "engine/registry.h"

class HikeManager : public kiru::Component {
public:
    // The run's native-ad client, set when its object is created.
    static inline HikeManager* instance = nullptr;
    bool adsReady = false;  // an advertisement is at hand

    void awake() override { registerInstance(instance); }
    std::string getAdsTitle() const { return {}; }
    std::string getAdsAdvertiser() const { return {}; }
    kiru::Sprite getAdsTexture() const { return {}; }
    // Reports the impression / the click (the stand-in only logs).
    void showAds();
    void clickAds();
};
