/*
 * Spawns the level's cargo, counts the pieces still in the player's car, turns that count into
 * stars and sends the pieces into the finish tube. PreReset destroys the old load, PostReset
 * creates the next, and Update recounts at intervals until AnimateCargoToTube collects what is
 * left. The static state is shared by these steps: savedCargos and previousCargosInCabine hold raw
 * pointers to pieces of cargoBlock, so they are cleared when it is destroyed. The pieces and hits
 * lists are scratch buffers that later calls overwrite.
 */
#include "game/managers/cargo_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "framework/serialization/poolable_block.h"
#include "game/entities/car/car.h"
#include "game/entities/cargo/cargo.h"
#include "game/entities/cargo/finish_tube.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using Engine::Vector3;
using Entities::Cargo;
using State = StatesManager::State;

void CargoManager::Initialize() {
    once.Run([] {
        Events::PreReset += &OnPreReset;
        Events::PostReset += &OnPostReset;
        Events::Update += &OnUpdate;
    });
}

void CargoManager::OnPreReset() {
    // A pending load callback would otherwise report a finished load after its cargo was
    // destroyed.
    if (cargoLoadSequence)
        cargoLoadSequence.Kill(false);
    cargoLoadSequence = {};
    DestroyCargos();
}

void CargoManager::OnPostReset() {
    isCargoLoaded = true;
    isCargoUnloaded = false;
    previousCargosInCabine.clear();
    savedCargos.clear();
    CreateRandomCargo(PlayerManager::GetPlayer());
}

void CargoManager::DestroyCargos() {
    if (!cargoBlock)
        return;
    // Pieces still flying to the tube stop here, so no callback outlives the load.
    pieces.clear();
    cargoBlock->Object().GetComponentsInChildren<Cargo>(pieces, true);
    for (Cargo* c : pieces) c->StopTweens(false, false);
    cargoBlock->Destroy();
    cargoBlock = nullptr;
    previousCargosInCabine.clear();
    savedCargos.clear();
}

void CargoManager::FinishLoading() {
    isCargoLoaded = true;
    Events::CargoLoadFinished.Call();
}

void CargoManager::CreateRandomCargo(Entities::Character*) {
    Events::CargoLoadStarted.Call();
    isCargoLoaded = false;
    const Generation::LevelData* level = DataManager::GetCurrentLevelData();
    // Without a level or cargo the start count stays 0, which GetPlayerCargoProgress reads as full
    // progress.
    const SerializedBlockData* data = level ? level->GetCargoData() : nullptr;
    const bool revived = ReviveManager::isCurrentLevelRevived;
    playerCargoStartCount = 0;
    if (data) {
        // After a revive: behind the spawn point, where the revive has put the car.
        Vector3 at = cargoSpawnPosition;
        if (revived) {
            const Vector3 spawn = ReviveManager::spawnPosition;
            // The height comes from cargoSpawnPosition, while its z becomes a signed distance
            // along spawnDirection: z = -2 with direction (0, 0, 1) and a spawn at z 50 puts the
            // load at 48.
            at = Vector3(spawn.x, cargoSpawnPosition.y, spawn.z) +
                 ReviveManager::spawnDirection * cargoSpawnPosition.z;
        }
        cargoBlock = PoolableBlock::Create(at, *data);
        pieces.clear();
        cargoBlock->Object().GetComponentsInChildren<Cargo>(pieces, false);
        playerCargoStartCount = static_cast<int32_t>(pieces.size());
    }
    // The load counts as complete until the first check replaces this number.
    playerCargoCurrentCount = playerCargoStartCount;
    if (revived) {
        // Dropped into the bed at the revive: counted once it has settled there.
        settleFrames = reviveSettleFrames;
        // A revive skips the loading sequence, so the load is reported finished at once while
        // counting waits for settleFrames.
        FinishLoading();
        return;
    }
    cargoLoadSequence = Engine::Tweens::CreateSequence();
    cargoLoadSequence.AppendInterval(cargoLoadingStep).AppendCallback([] {
        // The handle is emptied first, so a later reset does not try to kill a sequence that has
        // already run.
        cargoLoadSequence = {};
        FinishLoading();
    });
}

bool CargoManager::IsCheckForCargos() {
    const State s = StatesManager::currentState;
    // Outside these states, or during a scenario, the last count simply stands.
    return (s == State::Game || s == State::Finish) && !ScenariosManager::isScenarioRunning;
}

bool CargoManager::IsCargoShouldUpdateVelocity() {
    const Entities::Player* player = PlayerManager::GetPlayer();
    const Entities::Car* car = PlayerManager::GetPlayerCar();
    return car && player && !car->IsOnLift() && !player->IsInLoop() && !ScenariosManager::isScenarioRunning;
}

void CargoManager::OnUpdate() {
    CountFor(PlayerManager::GetPlayer());
}

void CargoManager::CountFor(const Entities::Character* character) {
    // With settleFrames at 3, three calls return early and the fourth may count. currentFrame
    // stands still meanwhile.
    if (settleFrames > 0) {
        --settleFrames;
        return;
    }
    // With cargoCheckFrames at 10, the check falls on frames 0, 10, 20 and so on. The frame
    // counter moves on even when no check is allowed.
    if (IsCheckForCargos() && currentFrame % cargoCheckFrames == 0 && character) {
        const auto& found = GetCargos(*character);
        UpdateCargosInCar(found);
        // Counts colliders, whereas playerCargoStartCount counts Cargo components, so the two
        // compare piece for piece only with one collider per piece.
        playerCargoCurrentCount = static_cast<int32_t>(found.size());
    }
    ++currentFrame;
}

// A box swept along its own up axis covers exactly the box stretched along that axis, so the
// sweep is one overlap query: half the distance added to the height, the centre moved up by it.
const std::vector<Engine::Collider*>& CargoManager::GetCargos(const Entities::Character& character) {
    const Engine::Transform& t = character.GetTransform();
    const Engine::Quaternion rotation = t.Rotation();
    const Vector3 up = rotation * Vector3::Up();
    // Example along the up axis: a distance of 2 and a bound of 0.5 give a half of 1, so the
    // centre rises by 1 and the extent becomes 1.5. That covers -0.5 to 2.5, the same span as the
    // swept box.
    const float half = cargoCheckDistance * 0.5f;
    const Vector3 centre = t.Position() + rotation * cargoCheckOffset + up * half;
    const Vector3 extents{cargoCheckBounds.x, cargoCheckBounds.y + half, cargoCheckBounds.z};
    Engine::Physics::OverlapBox(centre, extents, hits, rotation,
                                1u << Engine::Layers::NameToLayer(cargoLayerName));
    // Only live pieces of the load count (a collider of the layer without a Cargo is scenery).
    hits.erase(std::remove_if(hits.begin(), hits.end(),
                              [](Engine::Collider* c) {
                                  // Looks up through the parents, so the collider may sit on a
                                  // child of the piece.
                                  const Cargo* cargo = c->Object().GetComponentInParent<Cargo>();
                                  return !cargo || !cargo->isCreated;
                              }),
               hits.end());
    // This is the shared buffer: use or copy the result before the next GetCargos call refills it.
    return hits;
}

void CargoManager::UpdateCargosInCar(const std::vector<Engine::Collider*>& cargoHits) {
    // Every earlier piece is unmarked before the found ones are marked, so a piece that has fallen
    // out ends up false.
    for (Cargo* c : previousCargosInCabine) c->IsInPlayerCar(false);
    previousCargosInCabine.clear();
    for (Engine::Collider* hit : cargoHits) {
        Cargo* cargo = hit->Object().GetComponentInParent<Cargo>();
        if (!cargo)
            continue;
        cargo->IsInPlayerCar(true);
        previousCargosInCabine.push_back(cargo);
    }
}

float CargoManager::GetPlayerCargoProgress() {
    if (playerCargoStartCount <= 0)
        return 1.0f;  // a load without pieces never fails and earns one star
    // The casts avoid integer division, which would give 0 for 3 of 4 pieces instead of 0.75.
    return std::clamp(static_cast<float>(playerCargoCurrentCount) / static_cast<float>(playerCargoStartCount),
                      0.0f, 1.0f);
}

// The highest index whose threshold is reached is the star count. With percents {0, 40, 70, 100},
// a progress of 0.75 gives 75, which misses 100 but reaches 70 at index 2, so 2 stars. Index 0 is
// not tested, and an empty list or a miss gives 1.
int32_t CargoManager::StarsFor(float progress, const std::vector<int32_t>& percents) {
    const int32_t a = static_cast<int32_t>(progress * 100.0f);
    for (size_t i = percents.size(); i-- > 1;)
        if (a >= percents[i])
            return std::max<int32_t>(1, static_cast<int32_t>(i));
    return 1;
}

int32_t CargoManager::GetStarsAmount() {
    return StarsFor(GetPlayerCargoProgress(), SettingsManager::settings().starsCollectionPercents);
}

void CargoManager::FinishUnloading() {
    // Set before the event, so listeners already read the cargo as unloaded.
    isCargoUnloaded = true;
    Events::CargoUnloadFinished.Call();
}

void CargoManager::AnimateCargoToTube(Entities::FinishTube& tube) {
    savedCargos.clear();
    if (Entities::Player* player = PlayerManager::GetPlayer()) {
        // Queries afresh instead of using the last periodic count, which can be several frames
        // old.
        const auto& found = GetCargos(*player);
        // Walks the hits in reverse, so the last one found is the first to leave for the tube.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            if (Cargo* c = (*it)->Object().GetComponentInParent<Cargo>())
                savedCargos.push_back(c);
    }
    AnimateSavedCargoToTube(tube);
}

void CargoManager::AnimateSavedCargoToTube(Entities::FinishTube& tube) {
    Events::CargoUnloadStarted.Call();
    Engine::Sequence first = Engine::Tweens::CreateSequence();
    // The 1.0 equals the first piece's delay of 0.3 plus its move of 0.7 below.
    first.AppendInterval(1.0f).AppendCallback([] { Events::FirstCargoCollected.Call(); });
    if (savedCargos.empty()) {
        // Nothing left in the car: the unloading is over before it began.
        FinishUnloading();
        return;
    }
    const size_t total = savedCargos.size();
    // Shared by all the callbacks and kept alive by them, since this function returns before the
    // last piece arrives.
    auto delivered = std::make_shared<size_t>(0);
    // Captured as a plain pointer, so the tube has to outlive the flights.
    Entities::FinishTube* target = &tube;
    for (size_t k = 0; k < total; ++k) {
        Cargo* cargo = savedCargos[k];
        // Staggers the pieces: the first waits 0.3, the second 0.5, the third 0.7.
        const float t = 0.3f + 0.2f * static_cast<float>(k);
        if (cargo->body)
            cargo->body->SetIsKinematic(true);
        cargo->IsInPlayerCar(false);
        cargo->Delay(t, [cargo] { cargo->AnimateColor(); });
        cargo->Move(0.7f, tube.GetPickUpCargoPoint()).SetEase(Engine::Ease::InCubic);
        cargo->Finish([cargo, delivered, total, target] {
            // Counts arrivals, whichever piece comes in. With three pieces the third one finishes
            // the unloading, before its own move inside the tube starts.
            const size_t n = ++*delivered;
            if (n == total)
                FinishUnloading();
            cargo->MoveInsideTube(target->GetSpawnBeforeGlassPoint(), target->GetRemoveAfterGlassPoint());
            // The argument grows by a tenth with each arrival: 1.1, 1.2, 1.3.
            Events::CargoCollisionWithTube.Call(static_cast<float>(n) / 10.0f + 1.0f);
        });
        cargo->Sequence();
        cargo->Delay(t);
        cargo->Scale(0.6f, 0.8f);
        cargo->Sequence();
    }
}

}  // namespace Tolvar::Application::Managers
