#pragma once
// Surface friction and bounce of a collider, shared as an asset.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"

namespace Engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial : public Asset {
public:
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // Combined value of two surfaces; the mode with the higher number wins (Maximum over Multiply ...).
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

// Parses {"dynamicFriction": 0.1, "staticFriction": 0.1, "bounciness": 0, "frictionCombine": "Minimum",
// "bounceCombine": 0}; combine modes by name or number, every field optional. Throws ResourceError
// naming `fileName` and the field for anything malformed.
std::unique_ptr<PhysicMaterial> ParsePhysicMaterial(std::string_view json, const std::string& fileName);

// Registers the ".json" loader of PhysicMaterial with the resource store (RegisterPhysicsKinds calls it).
void RegisterPhysicMaterialLoader();

}  // namespace Engine
