#pragma once
// A button with a scrolling raw image behind it (particles drifting upwards).
#include "framework/entities/button.h"

namespace Engine {
class RawImage;
}

namespace Tolvar::Entities {

class ParticlesButton : public Button {
public:
    Engine::RawImage* image = nullptr;
    float speed = 0.0f;
    float particleAngle = 0.0f;
    float yUVCoordinate = 0.0f;

    void Update() override;
};

}  // namespace Tolvar::Entities
