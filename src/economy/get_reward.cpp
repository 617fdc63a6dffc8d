#include "economy/get_reward.h"
#include "engine/log.h"
#include "engine/registry.h"

namespace {
const bool registered = kiru::ComponentType<GetReward>("GetReward")
                            .field("rewardList", &GetReward::rewardList)
                            .op("getReward", &GetReward::getReward)
                            .done();
}

void GetReward::getReward() { kiru::Log::write("reward", "none yet (rewards are not built)"); }
