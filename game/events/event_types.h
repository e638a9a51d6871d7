#pragma once
// Argument types of game events that belong to other subsystems; declared only.
#include <cstdint>

namespace Tolvar::Application {
namespace Entities {
class Cargo;
class Particle;
class Pistol;
}  // namespace Entities
// The chest reward record (the chest rewards manager names it Reward).
struct ChestReward;
// The skin upgrade kind: Wheels 0, Bumpers 1, Glasses 2, Tube 3 (defined with the skins).
enum class UpgradeType : int32_t;
}  // namespace Tolvar::Application
