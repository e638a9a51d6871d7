#pragma once
// Marks an object as a moving platform (a lift, a raft): wheels standing on a road collider at
// or below it start a new skid-mark segment parented to it, so the mark moves with it.
#include "engine/core/component.h"

namespace Tolvar::Application::Entities {

class IDynamicPlatform {
public:
    virtual ~IDynamicPlatform() = default;
};

class DynamicPlatform : public Engine::Component, public IDynamicPlatform {};

}  // namespace Tolvar::Application::Entities
