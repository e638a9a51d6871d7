#pragma once
// The upgrade meshes shown on one car. The car's block stores which mesh filters hold the wheels,
// the glasses, the tube and the bumpers; SetSkin puts into each the mesh of the chosen level of
// its group (CarSkinSettings). A holder the block does not have is skipped, and so is a level
// the settings do not reach (the holder keeps what it showed).
//
// A tube level may carry an add-on block (exhaust smoke and flames): InitializeTubeParticles
// builds it at the controller's pose under the car's visual body, on the controller's layer;
// ClearTubeParticles puts it back on "Default" and returns it to its pool. The driver releases it
// when it lets go of the car.
//
// The body and the five parts under it share one material and never move apart, so SetSkin draws
// them as one mesh: the body's filter gets the body merged with the shown parts (made once per
// combination, kept for the run) and the parts' renderers stand aside. The holders keep their
// meshes, so what a car shows reads as before.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace Engine {
class Mesh;
class MeshFilter;
class SceneObject;
}  // namespace Engine

namespace Tolvar {
class PoolableBlock;
}

namespace Tolvar::Application {
class SkinUpgrades;
namespace Settings {
class CarSkinSettings;
}
}  // namespace Tolvar::Application

namespace Tolvar::Application::Entities {

class CarTubeParticlesController;

class CarSkinController : public Engine::Component {
public:
    static constexpr const char* defaultLayerName = "Default";

    // Stored.
    const Settings::CarSkinSettings* skinSettings = nullptr;
    std::vector<Engine::MeshFilter*> wheels;
    Engine::MeshFilter* leftGlass = nullptr;
    Engine::MeshFilter* rightGlass = nullptr;
    Engine::MeshFilter* tube = nullptr;
    Engine::MeshFilter* bumperFront = nullptr;
    Engine::MeshFilter* bumperBack = nullptr;
    // State.
    PoolableBlock* additionalTubeBlock = nullptr;
    int32_t currentTubeIndex = 0;
    Engine::Mesh* ownBodyMesh = nullptr;  // the body's own mesh, before merging

    void SetSkin(int32_t wheelIndex, int32_t glassIndex, int32_t tubeIndex, int32_t bumperIndex);
    void SetSkin(const SkinUpgrades& upgrades);
    void SetDefaultSkin() { SetSkin(0, 0, 0, 0); }

    void InitializeTubeParticles();
    void ClearTubeParticles();
    PoolableBlock* GetAdditionalTubeBlock() const { return additionalTubeBlock; }
    // The add-on's exhaust particles, or nullptr (no add-on, or one without them).
    CarTubeParticlesController* GetTubeParticlesController() const;

    // Every object from `root` down (inactive ones too) on `layer`.
    static void SetLayerRecursively(Engine::SceneObject& root, int layer);

private:
    void MergeBody();
};

}  // namespace Tolvar::Application::Entities
