#pragma once
// What the executable shows until the full game exists: a small playable track made of the
// content pipeline's real blocks. A seeded run of blocks from the start to the factory, the
// car on four wheel colliders driven by holding the pointer (it steers itself along the
// track), a chase camera, the colour scheme's sun, fog and ambient light with a curved horizon,
// roadside trees and rocks, and a small interface. Deterministic for a given seed.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/mesh.h"

#include "apps/game/showcase_car.h"
#include "apps/game/showcase_track.h"

namespace Engine {
class Camera;
class Scene;
}  // namespace Engine

namespace Tolvar {

class ShowcaseAutoplay;
class ShowcaseHud;

struct ShowcaseOptions {
    uint32_t seed = 1;
    int middleBlocks = 12;          // between the start and the finish
    bool autoplay = false;          // a simulated finger plays (runs without a person)
    std::string scheme = "meadow";  // "Schemes/Game/<scheme>"
};

class Showcase {
public:
    // The resource folder has the blocks and a block template to build them with (after the
    // boot sequence, which registers the framework's kinds and loaders).
    static bool Available();

    void Build(Engine::Scene& scene, const ShowcaseOptions& options);

    const ShowcaseTrack& Track() const { return track; }
    ShowcaseDriver& Driver() const { return *driver; }
    ShowcaseAutoplay* Autoplay() const { return autoplay; }
    const ShowcaseCarParts& Car() const { return car; }

private:
    void ApplyLook(Engine::Scene& scene, const std::string& scheme);
    void PlaceGround(Engine::Scene& scene);
    void PlaceScenery(Engine::Scene& scene, uint32_t seed);

    std::unique_ptr<Engine::Mesh> ground;  // the meadow under the slabs
    ShowcaseTrack track;
    ShowcaseCarParts car;
    ShowcaseDriver* driver = nullptr;
    ShowcaseAutoplay* autoplay = nullptr;
    ShowcaseHud* hud = nullptr;
    Engine::Camera* camera = nullptr;
};

}  // namespace Tolvar
