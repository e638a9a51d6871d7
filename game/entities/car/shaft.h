#pragma once
// A drive shaft (an axle between two wheels): every frame it sits midway between them and faces
// the first.
#include "game/entities/entity.h"

namespace Tolvar::Application::Entities {

class Wheel;

class Shaft : public Element {
public:
    Wheel* wheel1 = nullptr;
    Wheel* wheel2 = nullptr;

    void Update() override;
};

}  // namespace Tolvar::Application::Entities
