#pragma once
// The particle effects every car description carries, as pooled elements on the root's children
// from `firstChild` on: exhaust smoke, boost flame, speed lines, crash, hold-boost burst and two
// launch jets placed from the body's bounds, and the powered wheels' sand and ice sprays (which
// the wheels move under themselves). Links them into the car's and the wheels' stored values.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"

namespace Tolvar::Tools {

using TransformMaker = nlohmann::json (*)(const std::string& name, Engine::Vector3 position, float yaw,
                                          int layer);

// The beep's headlight: a glowing lamp bar on the nose with a warm spot light aimed at the road
// ahead (a Node the car switches on and off). Its light's stored values, and where it sits:
nlohmann::json HeadlightLight();
Engine::Vector3 HeadlightPosition(const Engine::Bounds& body);

// Returns the poolable element records; `car` and `wheels` (front left .. back right) get the
// references (the headlight's too, at `headlightChild`).
nlohmann::json AddCarEffects(const Engine::Bounds& body, int headlightChild, int firstChild,
                             TransformMaker transform, nlohmann::json& car,
                             std::array<nlohmann::json, 4>& wheels);

}  // namespace Tolvar::Tools
