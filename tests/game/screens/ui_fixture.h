#pragma once
// A bare interface world: a scene with the engine's systems and a canvas, no game booted. Enough
// for the interface entities, which need tweens, rectangles and their hooks.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace UiTest {

class InterfaceWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterEngineModules();
        Engine::AddEngineSystems(scene);
        canvas = &scene.CreateObject("canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // Runs frames of 1/60 s for `seconds`.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene.RunFrame(1.0f / 60);
    }
    // A tap on a button, as the event system delivers it.
    template <class B>
    static void Tap(B& button) {
        const Engine::PointerEventData data;
        button.OnPointerDown(data);
        button.OnPointerUp(data);
        button.OnPointerClick(data);
    }

    const Engine::EngineShutdownGuard shutdown;
    Engine::Scene scene;
    Engine::SceneObject* canvas = nullptr;
};

}  // namespace UiTest
