#pragma once
// The connectivity test (stand-in until it is built): a probe only logs.
#include "engine/object.h"

class CheckingInternetConnection : public kiru::Component {
public:
    // The run's connectivity test, set when its object is created.
    static inline CheckingInternetConnection* instance = nullptr;

    void awake() override { registerInstance(instance); }
    // Starts one probe (the stand-in only logs).
    void checkInternetConnection();
};
