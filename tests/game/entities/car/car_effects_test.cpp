// The car's effects: its sounds follow the engine, the brakes and the speed; the body bounces
// while it stands; it beeps at a car ahead. None of it moves the car.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "car_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "framework/audio/audio_node.h"
#include "framework/audio/audio_nodes.h"
#include "framework/audio/sound.h"
#include "framework/managers/pools_manager.h"
#include "game/entities/particles/car_tube_particles_controller.h"
#include "game/entities/particles/particle_family.h"

namespace CarTest {

namespace {

// A short mono 16-bit WAV of a low tone.
std::string Wav(float seconds) {
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        const int16_t v = static_cast<int16_t>(8000 * std::sin(i * 0.05f));
        data.push_back(static_cast<char>(v & 0xff));
        data.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) +
           data;
}

}  // namespace

class Effects : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        Write("Audio/Tone.wav", Wav(0.5f));
        Write("Prefabs/Audio/sound.prefab", R"({"name": "sound", "active": false, "components": [
            {"kind": "AudioSource", "values": {"playOnAwake": false}}, {"kind": "Tolvar.Audio.Entities.Sound"}]})");
        Resources::Rescan();
        for (Audio::Reference* r :
             {&audio.engineTexture, &audio.brakeSound, &audio.engineStart, &audio.beepTexture})
            r->clipPath = "Audio/Tone";
        audio.enginePitchStart = 0.8f;
        audio.enginePitchFactor = 0.05f;
        audio.engineStartFade = 0.1f;
        audio.brakeSoundPitchMin = 0.9f;
        audio.brakeSoundSpeedFactor = 0.02f;
    }
    static float Pitch(Car::AudioNode* node) { return node->Source().Pitch(); }
};

TEST_F(Effects, EngineLoopFadesInAndItsPitchFollowsTheSpeedNeverBelowItsStart) {
    Road(0, -20, 300);
    TestCar t = ReadyCar({0, 0.5f, 0});
    ASSERT_NE(t.car->engineTexture, nullptr);
    EXPECT_EQ(t.car->engineTexture->GetTransform().Parent(), &t.root->GetTransform());  // rides along
    EXPECT_NEAR(t.car->engineTexture->Source().Volume(), audio.engineTexture.volume, 1e-3f);
    // Driving at 10: the pitch eases towards 0.8 + 10 * 0.05 = 1.3.
    t.car->EnableAcceleration();
    settings.maxSpeed = 10;
    Step(200);
    EXPECT_NEAR(Pitch(t.car->engineTexture), 1.3f, 0.03f);
    // Rolling backwards: the target is the start pitch, not below.
    t.car->DisableAcceleration();
    for (int i = 0; i < 200; ++i) {
        t.car->SetCurrentSpeed(-4);
        t.car->UpdateAudio();
    }
    EXPECT_NEAR(Pitch(t.car->engineTexture), audio.enginePitchStart, 1e-3f);
}

TEST_F(Effects, BrakeLoopPlaysWhileBrakingAndIsSilentInTheAir) {
    Road(0, -20, 300);
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->SetCurrentSpeed(12);
    t.car->EnableBrakes(false);
    ASSERT_NE(t.car->brakesTexture, nullptr);
    t.car->UpdateAudio();
    const float v = t.car->GetCurrentSpeed();
    EXPECT_NEAR(t.car->brakesTexture->Source().Volume(), v / 100, 1e-4f);
    EXPECT_NEAR(Pitch(t.car->brakesTexture), 0.9f + v * 0.02f, 1e-4f);
    // Thrown up: still playing, at volume 0.
    t.body->SetVelocity(t.body->Velocity() + Vector3{0, 5, 0});
    Step(8);
    ASSERT_FALSE(t.car->IsAnyBrakeableWheelGrounded());
    EXPECT_NE(t.car->brakesTexture, nullptr);
    EXPECT_FLOAT_EQ(t.car->brakesTexture->Source().Volume(), 0);
    t.car->DisableBrakes();
    EXPECT_EQ(t.car->brakesTexture, nullptr);
}

TEST_F(Effects, WithSoundOffNothingPlaysAndEverySlotStaysEmpty) {
    Road(0, -20, 300);
    ::Tolvar::Sound::SetState(::Tolvar::Sound::State::Disabled);
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->EnableBrakes(false);
    t.car->OnEnterSandAudio();
    t.car->UpdateAudio();
    EXPECT_EQ(t.car->engineTexture, nullptr);
    EXPECT_EQ(t.car->brakesTexture, nullptr);
    EXPECT_EQ(t.car->sandTexture, nullptr);
}

TEST_F(Effects, TheBodyBouncesWhileTheCarStandsAndNotWhenItMoves) {
    Road(0, -20, 300);
    TestCar t = ReadyCar({0, 0.5f, 0});
    auto speed = [&] { return t.bodies->GetTween(Car::animationSequenceName).TimeScale(); };
    Step();
    EXPECT_NEAR(speed(), 1, 0.05f);
    float lowest = 0;
    for (int i = 0; i < 20; ++i) {
        Step();
        lowest = std::min(lowest, t.bodies->GetTransform().LocalPosition().y);
    }
    EXPECT_LT(lowest, -0.02f);
    t.car->EnableAcceleration();
    Step(60);
    EXPECT_FLOAT_EQ(speed(), 0);
}

TEST_F(Effects, ACarAheadGetsTwoFlashesAndHonksAndACrashEndsBeeping) {
    Road(0, -20, 300);
    settings.isBeepsAllowed = true;
    TestCar ahead = ReadyCar({0, 0.5f, 20});
    TestCar t = MakeCar({0, 0.5f, 0});
    SceneObject& lamp = scene.CreateObject("headlight", &t.root->GetTransform());
    t.car->headlight = &lamp.AddComponent<Node>();
    t.car->OnCreateBeep();
    EXPECT_FALSE(lamp.ActiveSelf());
    int flashes = 0;
    bool wasOn = false, horn = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        flashes += lamp.ActiveSelf() && !wasOn;
        wasOn = lamp.ActiveSelf();
        horn = horn || t.car->beepTexture;
    }
    EXPECT_TRUE(t.car->isBeeping);
    EXPECT_EQ(flashes, 2);
    EXPECT_TRUE(horn);
    t.car->OnCrash();
    EXPECT_FALSE(lamp.ActiveSelf());
    EXPECT_EQ(t.car->beepTexture, nullptr);
    Step(250);
    EXPECT_FALSE(lamp.ActiveSelf());
    EXPECT_FALSE(ahead.car->isBeeping);  // nothing ahead of it
}

}  // namespace CarTest

namespace CarTest {

namespace {
// A particle entity of kind T on its own object under `parent`, its system beside it.
template <class T>
T* Spray(Scene& scene, Transform& parent, const char* name) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<ParticleSystem>();
    return &o.AddComponent<T>();
}
bool On(Ent::Particle* p) {
    return p->System()->emissionEnabled;
}
}  // namespace

// The car's smoke and flame switch the skin tube's too; the hold boost gives a 0.7 s burst while
// its launch effects stay on until it ends.
TEST_F(Effects, TheTubeFollowsTheExhaustAndTheHoldBoostBurstsBriefly) {
    Road(0, -20, 300);
    TestCar t = ReadyCar({0, 0.5f, 0});
    Transform& root = t.root->GetTransform();
    t.car->smoke = Spray<Ent::ParticleSmoke>(scene, root, "smoke");
    t.car->boost = Spray<Ent::ParticleBoost>(scene, root, "boost");
    t.car->holdBoost = Spray<Ent::ParticleHoldBoost>(scene, root, "hold.boost");
    t.car->launch = {Spray<Ent::ParticleLaunch>(scene, root, "launch"), nullptr};  // a gap is skipped
    SceneObject& tubeObject = scene.CreateObject("tube", &t.bodies->GetTransform());
    auto& tube = tubeObject.AddComponent<Ent::CarTubeParticlesController>();
    tube.smokeParticles = {Spray<Ent::ParticleSmoke>(scene, tubeObject.GetTransform(), "tube.smoke")};
    tube.boostParticles = {Spray<Ent::ParticleBoost>(scene, tubeObject.GetTransform(), "tube.boost")};
    tube.Create();
    EXPECT_FALSE(On(tube.smokeParticles[0]));
    EXPECT_FALSE(On(tube.boostParticles[0]));
    t.car->OnCreateParticles();

    t.car->SetSmokeEmission(true);
    EXPECT_TRUE(On(t.car->smoke));
    EXPECT_TRUE(On(tube.smokeParticles[0]));
    EXPECT_FALSE(On(tube.boostParticles[0]));
    t.car->SetBoostEmission(true);
    t.car->SetSmokeEmission(false);
    EXPECT_TRUE(On(tube.boostParticles[0]));
    EXPECT_FALSE(On(tube.smokeParticles[0]));

    t.car->OnEnterHoldBoostParticles();
    EXPECT_TRUE(On(t.car->holdBoost));
    EXPECT_TRUE(On(t.car->launch[0]));
    Step(30);  // 0.6 s
    EXPECT_TRUE(On(t.car->holdBoost));
    Step(10);
    EXPECT_FALSE(On(t.car->holdBoost));
    EXPECT_TRUE(On(t.car->launch[0]));
    t.car->OnExitHoldBoostParticles();
    EXPECT_FALSE(On(t.car->launch[0]));
    EXPECT_TRUE(On(t.car->smoke));  // back to the exhaust
}

}  // namespace CarTest

namespace CarTest {

// Each looped sound lives in its slot from its start hook to its stop hook, with its one-shots
// around it, and its pitch follows the speed by its own rule.
TEST_F(Effects, LoopsLiveInTheirSlotsBetweenTheirHooksAndFollowTheSpeed) {
    Road(0, -20, 300);
    for (Audio::Reference* r :
         {&audio.boostTexture, &audio.boostStart, &audio.boostStop, &audio.sendTexture, &audio.sirenTexture})
        r->clipPath = "Audio/Tone";
    audio.boostTexturePitchFactor = 0.05f;
    audio.sandTexturePitchFactor = 0.04f;
    TestCar t = ReadyCar({0, 0.5f, 0});
    using Slot = Car::AudioNode* Car::*;
    struct Case {
        const char* name;
        void (Car::*start)();
        void (Car::*stop)();
        Slot slot;
        int oneShots;           // plays around the loop, at start and at stop
        float (*pitch)(float);  // of the forward speed
    };
    const Case cases[] = {
        {"boost", &Car::OnEnterBoostAudio, &Car::OnExitBoostAudio, &Car::boostTexture, 1,
         [](float v) { return std::max(0.0f, v * 0.05f); }},
        {"launch", &Car::OnEnterLaunchAudio, &Car::OnExitLaunchAudio, &Car::launchTexture, 1,
         [](float v) { return std::max(0.5f, v * 0.05f); }},
        {"sand", &Car::OnEnterSandAudio, &Car::OnExitSandAudio, &Car::sandTexture, 0,
         [](float v) { return std::max(0.0f, v * 0.04f); }},
        {"siren", &Car::OnSirenStartedAudio, &Car::OnSirenStoppedAudio, &Car::sirenTexture, 0, nullptr},
    };
    const auto playing = [] {
        return ::Tolvar::Managers::PoolsManager::GetPoolActiveElements<::Tolvar::Audio::Entities::Sound>()
            .size();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = playing();
        (t.car->*c.start)();
        Car::AudioNode* loop = t.car->*c.slot;
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->Source().Loop());
        EXPECT_EQ(loop->GetTransform().Parent(), &t.root->GetTransform());
        EXPECT_EQ(playing(), before + 1 + c.oneShots);
        for (const float v : {-3.0f, 4.0f, 20.0f}) {
            if (!c.pitch)
                break;
            t.car->SetCurrentSpeed(v);
            t.car->UpdateAudio();
            EXPECT_NEAR(Pitch(loop), c.pitch(v), 1e-4f) << v;
        }
        (t.car->*c.stop)();
        EXPECT_EQ(t.car->*c.slot, nullptr);
        EXPECT_FALSE(loop->isCreated && loop->Source().Loop());
        EXPECT_EQ(playing(), before + 2 * c.oneShots);
    }
}

}  // namespace CarTest

namespace CarTest {

// Switching sound off and on while braking: the service takes its nodes back and hands them out
// again, so a slot that kept its old node would now steer someone else's sound (the new engine
// loop muted by the brake rule, then stopped with the brakes).
TEST_F(Effects, SoundOffAndOnLeavesNoSlotOnARecycledNode) {
    Road(0, -20, 300);
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->EnableBrakes(false);
    ASSERT_NE(t.car->brakesTexture, nullptr);
    ASSERT_NE(t.car->engineTexture, nullptr);
    ::Tolvar::Sound::ChangeState(::Tolvar::Sound::State::Disabled);
    EXPECT_EQ(t.car->brakesTexture, nullptr);
    EXPECT_EQ(t.car->engineTexture, nullptr);
    ::Tolvar::Sound::ChangeState(::Tolvar::Sound::State::Enabled);
    Car::AudioNode* engine = t.car->engineTexture;
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(t.car->brakesTexture, nullptr);
    Step(25);  // the fade-in is done
    EXPECT_NEAR(engine->Source().Volume(), audio.engineTexture.volume, 1e-3f);
    t.car->DisableBrakes();
    EXPECT_TRUE(engine->isCreated);
    EXPECT_EQ(t.car->engineTexture, engine);

    // A node that went back to its pool another way (its carrier released) and was handed to
    // another owner is not the car's any more: the car neither mutes nor stops it.
    t.car->EnableBrakes(false);
    Car::AudioNode* brakes = t.car->brakesTexture;
    ASSERT_NE(brakes, nullptr);
    brakes->Stop();
    Car::AudioNode* other = ::Tolvar::Sound::Play(audio.brakeSound, true);
    ASSERT_EQ(other, brakes);  // the pool hands the same node out again
    other->SetVolume(0.7f);
    t.car->UpdateAudio();
    EXPECT_FLOAT_EQ(other->Source().Volume(), 0.7f);
    t.car->DisableBrakes();
    EXPECT_TRUE(other->isCreated);
}

}  // namespace CarTest
