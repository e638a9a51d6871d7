#pragma once
// The scenarios' pieces written into block and car descriptions, through the game's records
// (game/serialization/scenario_records.h).
//
// Block sources, `scenarioProps` (each on a child of its own; positions in the block's frame):
//   {kind: Stop, position, size}                        the offer's stop, a trigger on layer Scenario
//   {kind: BankScenario}                                closes the stop's lines, parks the police
//   {kind: BankDoor, mesh, position, yaw, explosionForce}   blown out when the robbery starts
//   {kind: BankFinishDoor, mesh, position, yaw}         the gate the getaway car bursts through
//   {kind: PlayerStadiumStop, position, size}           the stadium's entrance stop (a trigger)
//   {kind: MonsterWinChecker, position, size}           the finish line (a trigger)
//   {kind: MonsterBlockStadium} | {kind: MonsterBlockFinish}
//   {kind: MonsterCameraFinish, offset, rotation, fov, time, easing}
//   {kind: MonsterPedestalLift, mesh, position, size, liftTime, liftOffsetY, liftRotatation}
//   {kind: MonsterTrafficLight, position, yaw}          post, housing, red/yellow/green lamps, flashes
// Car sources, `props`:
//   {kind: MoneyBag, position, jumpForce}               a bag on the back seat (a riding trigger)
//   {kind: PoliceFlasher, position}                     the red and blue flashers of a light bar
//   {kind: Passenger, position, timeBetweenShoot}       a robber arming the pistol on its side
//   {kind: PoliceMan, position, mass}                   an officer held to the car's side
//   {kind: Driver, position, armMass}                   the getaway driver, hands on the wheel
#include <vector>

#include "tools/content/block_markers.h"
#include "tools/content/model_source.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

// One scenario piece of a block source as the child `index` of the block root.
void AddScenarioProp(SourceFields& e, const BlockShape& shape, int index, BlockMarkers& m);

// The `props` of a car source as children of the car's root from `firstIndex` on.
std::vector<MarkerElement> ReadCarProps(SourceFields& f, const ModelCatalogue& models, int firstIndex);

}  // namespace Tolvar::Tools
