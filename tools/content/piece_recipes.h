#pragma once
// Builders for the non-road model pieces. Each reads its own fields from the piece's source
// mapping (dimensions in metres, colours as "#RRGGBB"); unread fields are reported by the caller.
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
// Returns the wheel hub positions (front left, front right, back left, back right). `hull`, when
// given, receives the solid shape as boxes: the chassis first (up to the bed's floor), then the
// cabin and the bed's three walls, so the bed stays open and holds what lies in it.
std::vector<Engine::Vector3> BuildCarBody(MeshBuilder& b, SourceFields& f, std::vector<Engine::Bounds>* hull = nullptr);
void BuildFactory(MeshBuilder& b, SourceFields& f);
void BuildFunnel(MeshBuilder& b, SourceFields& f);
void BuildBoard(MeshBuilder& b, SourceFields& f);
// Roadside dressing.
void BuildFence(MeshBuilder& b, SourceFields& f);
void BuildSign(MeshBuilder& b, SourceFields& f);
void BuildGate(MeshBuilder& b, SourceFields& f);
void BuildFlag(MeshBuilder& b, SourceFields& f);
void BuildCone(MeshBuilder& b, SourceFields& f);
void BuildHouse(MeshBuilder& b, SourceFields& f);

}  // namespace Tolvar::Tools
