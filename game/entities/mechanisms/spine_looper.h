#pragma once
// A skeletal figure that idles with a random animation from a weighted list: when enabled it
// plays one at once; when that ends it waits a random 0 to 1.2 s and then, every `loopTime`
// seconds, starts another (the sequence "spineTween"). The pick: r uniform in [0, sum of
// chances), the first entry whose cumulative range holds r.
#include <string>
#include <string_view>
#include <vector>

#include "framework/entities/tweener.h"

namespace Tolvar::Entities {
class Spine;
}

namespace Tolvar::Application::Entities {

struct SpineAnimation {
    std::string animationName;
    int32_t chance = 1;
};

class SpineLooper : public ::Tolvar::Entities::Tweener {
public:
    static constexpr std::string_view tweenName = "spineTween";
    static constexpr float maxStartDelay = 1.2f;

    float loopTime = 1;
    std::vector<SpineAnimation> animations;
    ::Tolvar::Entities::Spine* spine = nullptr;

    void OnEnable() override;

    // The next animation's name for a roll r in [0, sum of chances); fails with "At least one
    // animation is needed" on an empty list and "Error in find next animation logic" past its end.
    std::string_view FindNextAnimation(int roll) const;
    void StartNextAnimation();

private:
    int TotalChance() const;
    void RunLoop();
};

}  // namespace Tolvar::Application::Entities
