/*
 * Takes a pooled coin through one life: OnCreate resets it and starts the spin, a touch by the
 * user's car leads to Collect, and the sequence built there ends in Destroy. Since the object is
 * used again, what Collect changes has to be put back, either in that last callback or in
 * OnCreate. The tweens run under two targets, the coin and its dolar model, and their lambdas hold
 * bare references, so KillTweens has to cover both.
 */
#include "game/entities/coin/coin.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "framework/audio/sound.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"

namespace Tolvar::Application::Entities {

void Coin::PlayCollectSound() {
    ::Tolvar::Sound::Play(Managers::SettingsManager::sound().coinCollected);
}

void Coin::FindParts() {
    if (!dolar) {
        for (Engine::Transform* child : GetTransform().Children())
            if (child->Object().Name() == "dolar")
                dolar = child->Object().GetComponent<::Tolvar::Entities::Node>();
    }
    if (!meshRenderer && dolar)
        meshRenderer = dolar->Object().GetComponent<Engine::MeshRenderer>();
}

void Coin::OnCreate() {
    // The parts come first: without them KillTweens would pass over the model's tweens and
    // ChangeColor would do nothing.
    FindParts();
    KillTweens();
    isCollected = false;
    ChangeColor(0);
    if (!dolar)
        return;
    Engine::Transform& model = dolar->GetTransform();
    model.SetLocalPosition({});
    model.SetLocalScale({1, 1, 1});
    model.SetLocalEulerAngles({});
    // The model stands on its edge and turns about its upright axis.
    Engine::Tweens::By([&model] { return model.LocalEulerAngles(); },
                       [&model](Engine::Vector3 e) { model.SetLocalEulerAngles(e); },
                       {0, spinDegreesPerSecond, 0}, 1.0f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Incremental)
        .SetTarget(this);
}

void Coin::OnDestroy() {
    KillTweens();
}

void Coin::KillTweens() {
    Engine::Tweens::KillByTarget(this);
    if (dolar)
        Engine::Tweens::KillByTarget(dolar);
}

bool Coin::IsPlayerCarCollider(const Engine::Collider& other) {
    const Car* car = Managers::PlayerManager::GetPlayerCar();
    if (!car)
        return false;
    // The collider may sit on a child of the car, so the walk goes up through the parents until it
    // meets the car's object or runs out.
    for (const Engine::Transform* t = &other.Object().GetTransform(); t; t = t->Parent())
        if (&t->Object() == &car->Object())
            return true;
    return false;
}

void Coin::OnTriggerEnter(Engine::Collider& other) {
    if (!isCollected && isCreated && IsPlayerCarCollider(other))
        Collect();
}

void Coin::Collect() {
    if (isCollected)
        return;
    // Set before the event and the sound, so a handler that leads back here cannot count the coin
    // twice.
    isCollected = true;
    Events::CoinCollected.Call();
    if (collectSound)
        collectSound();
    // Rides along with the car, keeping where it is in the world.
    if (Car* car = Managers::PlayerManager::GetPlayerCar())
        GetTransform().SetParent(&car->GetTransform(), true);
    // This has to come before the new tweens are made, as it would end those too. It also stops
    // the slow spin, which would otherwise add to the fast one.
    KillTweens();
    ChangeColor(1);
    // Full white holds for 0.1 s, then fades to nothing at 0.4 s, before the movement ends.
    Engine::Tweens::Value(1, 0, 0.3f, [this](float a) { ChangeColor(a); }).SetDelay(0.1f).SetTarget(this);
    if (dolar) {
        Engine::Transform& model = dolar->GetTransform();
        // 180 degrees in 0.2 s is 900 a second, five times the idle spin.
        Engine::Tweens::By([&model] { return model.LocalEulerAngles(); },
                           [&model](Engine::Vector3 e) { model.SetLocalEulerAngles(e); },
                           {0, spinDegreesPerSecond, 0}, collectedSpinSeconds)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Incremental)
            .SetTarget(dolar);
    }
    Engine::Transform& self = GetTransform();
    // Read after the change of parent, so the path is measured in the car's space when there is a
    // car.
    const Engine::Vector3 start = self.LocalPosition();
    // From 0 to 0.3 s the coin rises 3 and moves 2 back; from 0.3 to 0.6 s it comes down again,
    // still 2 back, while the inserted tween shrinks it to 0.2. The callback follows at 0.6 s.
    Engine::Tweens::CreateSequence()
        .Append(Engine::Tweens::To([&self] { return self.LocalPosition(); },
                                   [&self](Engine::Vector3 p) { self.SetLocalPosition(p); },
                                   start + Engine::Vector3{0, 3, -2}, 0.3f)
                    .SetEase(Engine::Ease::InOutSine))
        .Append(Engine::Tweens::To([&self] { return self.LocalPosition(); },
                                   [&self](Engine::Vector3 p) { self.SetLocalPosition(p); },
                                   start + Engine::Vector3{0, 0, -2}, 0.3f)
                    .SetEase(Engine::Ease::InOutSine))
        .Insert(0.3f, Engine::Tweens::To([&self] { return self.LocalScale(); },
                                         [&self](Engine::Vector3 s) { self.SetLocalScale(s); },
                                         Engine::Vector3{0.2f, 0.2f, 0.2f}, 0.3f))
        .AppendCallback([this] {
            // OnCreate resets the model's scale but not the coin's own, so without this the next
            // use would start at 0.2.
            GetTransform().SetLocalScale({1, 1, 1});
            Destroy();
        })
        .SetTarget(this);
}

void Coin::ChangeColor(float alpha) {
    if (!meshRenderer)
        return;
    mpBlock.SetColor(finalColorPropertyName, Engine::Color{1, 1, 1, alpha});
    meshRenderer->SetPropertyBlock(mpBlock);
}

}  // namespace Tolvar::Application::Entities
