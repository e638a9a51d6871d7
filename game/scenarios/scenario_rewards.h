#pragma once
// The scenarios' pay. The bank robbery pays per money bag still in the getaway car, more per bag
// for the first robberies' small sums and the later ones' large: with c robberies accepted (this
// one included) b bags pay b × c × min while c ≤ 4, else b × (c − 2) × max. A won monster race
// pays the race count times its sum; a lost one nothing.
#include <cstdint>

namespace Tolvar::Application::Scenarios {

constexpr int32_t BankReward(int32_t bags, int32_t robberies, int32_t minReward, int32_t maxReward) {
    return bags * (robberies <= 4 ? robberies * minReward : (robberies - 2) * maxReward);
}

constexpr int32_t MonsterReward(int32_t races, int32_t reward) {
    return races * reward;
}

}  // namespace Tolvar::Application::Scenarios
