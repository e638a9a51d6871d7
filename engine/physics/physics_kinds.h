#pragma once
// Registers every physics component kind (short and full names) and the physic material loader.
namespace Engine {
void RegisterPhysicsKinds();
}
