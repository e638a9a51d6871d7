#pragma once
// The chest room's rewards ("settings.chestRoom"): the coin ranges of the chests in order, the
// extra range and its step, and how often the best reward is a car.
#include <cstdint>
#include <tuple>
#include <vector>

#include "framework/settings/data_asset.h"

namespace Tolvar::Application::Settings {

struct RewardSettings {
    int32_t minReward = 0;
    int32_t maxReward = 0;
    int32_t step = 0;

    int32_t GetBestReward() const { return maxReward; }
    // minReward + step × i for i in [0, (maxReward − minReward) / step); none for a step of 0.
    std::vector<int32_t> GetNotBestRewards() const {
        std::vector<int32_t> out;
        if (step == 0)
            return out;
        const int32_t n = (maxReward - minReward) / step;
        for (int32_t i = 0; i < n; ++i) out.push_back(minReward + step * i);
        return out;
    }

    static constexpr auto Fields() {
        return std::tuple{MakeField("minReward", &RewardSettings::minReward),
                          MakeField("maxReward", &RewardSettings::maxReward),
                          MakeField("step", &RewardSettings::step)};
    }
};

class ChestRoom : public DataAssetOf<ChestRoom> {
public:
    std::vector<RewardSettings> orderedRewardSettings;
    int32_t extraRewardIncreasingStep = 0;
    RewardSettings extraRewardSettings;
    int32_t carFrequency = 0;

    static constexpr auto Fields() {
        return std::tuple{MakeField("orderedRewardSettings", &ChestRoom::orderedRewardSettings),
                          MakeField("extraRewardIncreasingStep", &ChestRoom::extraRewardIncreasingStep),
                          MakeField("extraRewardSettings", &ChestRoom::extraRewardSettings),
                          MakeField("carFrequency", &ChestRoom::carFrequency)};
    }
};

}  // namespace Tolvar::Application::Settings
