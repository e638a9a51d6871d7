#pragma once
// The checks a car description must pass before it is built: an element with a Car (or one of
// its kinds) and its values, at least one Wheel, and every wheel's collider path naming an
// element that carries a wheel collider. The data catalogue runs them when it loads a car set,
// so a broken car is a load error naming the file and the field, never a car without wheels in
// play. (The car's settings and audio assets are checked by its serializer when the description
// is initialised.)
namespace Tolvar {
class SerializedBlockData;
}

namespace Tolvar::Application {

// Throws DataError naming the description's file and the field.
void CheckCarDescription(const SerializedBlockData& data);

}  // namespace Tolvar::Application
