#pragma once
// Interface components the canvas walk treats specially (graphics, groups, masks). One cast to
// this base per component tells the walk what it is looking at.
#include <cstdint>

#include "engine/core/component.h"

namespace Engine {

class UiComponent : public Component {
public:
    enum Role : uint8_t { RoleGraphic = 1, RoleGroup = 2, RoleMask = 4, RoleLayout = 8, RoleFitter = 16 };
    virtual Role UiRole() const = 0;
};

}  // namespace Engine
