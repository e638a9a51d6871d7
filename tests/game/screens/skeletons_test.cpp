// The interface's skeletons as the content tool builds them and the screens play them: each holds
// the animation the screens start by name, the hand fires "Press" once per loop (the rating
// stars flash on it) as its fingertip, the skeleton's origin where the layouts put the press,
// touches down, and a reset leaves only the hand or the star showing.
#include <string>

#include "engine/resources/resources.h"
#include "engine/skeletal/skeleton_components.h"
#include "tests/game/screens/booted_screens.h"

namespace {

using namespace ScreensTest;

float Alpha(Engine::Skeleton& skeleton, const char* slot) {
    Engine::Slot* s = skeleton.FindSlot(slot);
    return s ? s->color.a : -1;
}

}  // namespace

TEST_F(BootedScreens, TheInterfaceSkeletonsHoldWhatTheScreensPlay) {
    const struct {
        const char* skeleton;
        const char* animation;
        bool presses;
        const char* hiddenAtRest[3];
    } cases[] = {{"Hand", "animation", true, {"ring1", "ring2", "dot"}},
                 {"Hand", "Idle", true, {"ring1", "ring2", "dot"}},
                 {"Hand", "lift", false, {"ring1", "ring2", "dot"}},
                 {"StarBadge", "animation", false, {"glow", "glint1", "glint2"}},
                 {"Sparkles", "button_yellow", false, {"glint1", "glint2", "glint3"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.skeleton) + " " + c.animation);
        auto* data = Engine::Resources::Load<Engine::SkeletonData>(std::string("Skeletons/") + c.skeleton);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->texture, nullptr);
        const Engine::Animation* animation = data->FindAnimation(c.animation);
        ASSERT_NE(animation, nullptr);
        ASSERT_GT(animation->duration, 0.3f);

        Engine::SkeletonInstance instance;
        instance.Initialize(*data);
        for (const char* slot : c.hiddenAtRest) EXPECT_EQ(Alpha(*instance.GetSkeleton(), slot), 0.0f) << slot;

        instance.GetAnimationState()->SetAnimation(0, c.animation, true);
        int presses = 0;
        float pressedAt = -1, time = 0;
        instance.GetAnimationState()->SetListener(
            [&](Engine::AnimationEventType type, Engine::TrackEntry&, const Engine::Event* event) {
                if (type == Engine::AnimationEventType::Event && event && event->Name() == "Press") {
                    ++presses;
                    if (pressedAt < 0)
                        pressedAt = time;
                }
            });
        bool tipDownAtPress = false, markAfterPress = false;
        for (; time < animation->duration * 2 - 1e-3f; time += 1.0f / 60) {
            instance.Update(1.0f / 60);
            instance.Pose();
            if (pressedAt >= 0 && time - pressedAt < 1e-4f) {
                const Engine::Bone* hand = instance.GetSkeleton()->FindBone("hand");
                tipDownAtPress = hand && std::abs(hand->worldX) < 2 && std::abs(hand->worldY) < 2;
            }
            if (pressedAt >= 0 && time - pressedAt > 0.08f && time - pressedAt < 0.1f)
                markAfterPress = Alpha(*instance.GetSkeleton(), "dot") > 0.5f;
        }
        if (c.presses) {
            EXPECT_EQ(presses, 2) << "once per loop";
            EXPECT_TRUE(tipDownAtPress) << "the fingertip lands on the origin";
            EXPECT_TRUE(markAfterPress) << "the press leaves its mark";
        } else {
            EXPECT_EQ(presses, 0);
        }
    }
}
