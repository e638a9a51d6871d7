#pragma once
// Everything a program needs to run the whole engine: each module's kinds and resource loaders
// registered once, and the frame systems a playing scene needs.
namespace Engine {

class Scene;

// Idempotent.
void RegisterEngineModules();
// Physics world, interface event system and drawing, sound; each only if the scene lacks it.
void AddEngineSystems(Scene& scene);
// Releases process-wide devices (the sound device); call after the last scene is gone.
void ShutdownEngineModules();

// Calls ShutdownEngineModules when it goes out of scope: declare it before the scene.
struct EngineShutdownGuard {
    EngineShutdownGuard() = default;
    EngineShutdownGuard(const EngineShutdownGuard&) = delete;
    EngineShutdownGuard& operator=(const EngineShutdownGuard&) = delete;
    ~EngineShutdownGuard() { ShutdownEngineModules(); }
};

}  // namespace Engine
