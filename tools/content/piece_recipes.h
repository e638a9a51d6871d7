#pragma once
// Builders for the non-road model pieces. Each reads its own fields from the piece's source
// mapping (dimensions in metres, colours as "#RRGGBB"); unread fields are reported by the caller.
#include <string>
#include <utility>
#include <vector>

#include "tools/content/mesh_builder.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

void BuildSlab(MeshBuilder& b, SourceFields& f);
void BuildCrate(MeshBuilder& b, SourceFields& f);
void BuildCylinder(MeshBuilder& b, SourceFields& f);
void BuildBall(MeshBuilder& b, SourceFields& f);
void BuildRock(MeshBuilder& b, SourceFields& f);
void BuildCoin(MeshBuilder& b, SourceFields& f);
void BuildPad(MeshBuilder& b, SourceFields& f);
void BuildTree(MeshBuilder& b, SourceFields& f);
void BuildWheel(MeshBuilder& b, SourceFields& f);
// A thin torus facing along z (radius, thickness, segments, color).
void BuildRing(MeshBuilder& b, SourceFields& f);
// Where a car body's parts ended up: the upgrade pieces are fitted to it.
struct CarBodyFrame {
    float width = 0, length = 0, chassisLength = 0, clearance = 0, top = 0;
    float cabinZ = 0, cabinLength = 0, cabinHeight = 0, cabinBottomWidth = 0, cabinTopWidth = 0;
    float cabinLean = 0;  // the roof's shift along z (negative: back)
    float bedFront = 0, bedBack = 0;
    Engine::Color body, bumper, window;
    int upgradeLevels = 0;  // `upgrades`: levels of each upgrade group (0: the body has its own bumpers)
};
// Returns the wheel hub positions (front left, front right, back left, back right). `hull`, when
// given, receives the solid shape as boxes: the chassis first (up to the bed's floor), then the
// cabin and the bed's three walls, so the bed stays open and holds what lies in it. With
// `upgrades: N` the body leaves its bumpers off: the upgrade pieces bring them (the hull keeps
// their place).
std::vector<Engine::Vector3> BuildCarBody(MeshBuilder& b, SourceFields& f,
                                          std::vector<Engine::Bounds>* hull = nullptr,
                                          CarBodyFrame* frame = nullptr);
// The upgrade pieces of a body with `upgrades: N`, each modelled in the body's own space, so the
// car's holders all sit at the body's origin: "<body>_bumperFront<level>", "_bumperBack",
// "_glassLeft", "_glassRight", "_tube", levels 0..N-1, and "_tubeAddOn" from level 1 (the
// stacks of the tube's add-on block).
std::vector<std::pair<std::string, MeshBuilder>> BuildCarUpgrades(const std::string& body,
                                                                  const CarBodyFrame& frame);
void BuildFactory(MeshBuilder& b, SourceFields& f);
void BuildFunnel(MeshBuilder& b, SourceFields& f);
void BuildRollerDoor(MeshBuilder& b, SourceFields& f);
void BuildBoard(MeshBuilder& b, SourceFields& f);
// Roadside dressing.
void BuildFence(MeshBuilder& b, SourceFields& f);
void BuildSign(MeshBuilder& b, SourceFields& f);
void BuildGate(MeshBuilder& b, SourceFields& f);
void BuildFlag(MeshBuilder& b, SourceFields& f);
void BuildCone(MeshBuilder& b, SourceFields& f);
void BuildHouse(MeshBuilder& b, SourceFields& f);

}  // namespace Tolvar::Tools
