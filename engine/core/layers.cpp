/*
 * Holds the one table that maps layer indices 0..31 to names and back. Names() builds it from
 * kDefaultNames on first use, and the lookups, renames and reset all work on that same array.
 * GetMask in the header turns the indices found here into bits, so a rename changes which bit a
 * later mask request yields, while masks already computed keep their old bits.
 */
#include "engine/core/layers.h"

namespace Engine {

namespace {
// Layers 0..7 are the engine's; the game's named layers follow in the order they are used.
constexpr const char* kDefaultNames[Layers::Count] = {"Default",
                                                      "TransparentFX",
                                                      "Ignore Raycast",
                                                      "",
                                                      "Water",
                                                      "UI",
                                                      "",
                                                      "",
                                                      "Ground",
                                                      "Road",
                                                      "Boost",
                                                      "Sand",
                                                      "Ice",
                                                      "Remover",
                                                      "Scenario",
                                                      "Barier",
                                                      "Police",
                                                      "Character",
                                                      "Character.Colliders",
                                                      "Character.Decorations",
                                                      "Passenger",
                                                      "PassengerOut",
                                                      "Store",
                                                      "ModelsRenderer",
                                                      "Cargo",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      ""};
}  // namespace

// Being a function-local static, the table is filled on the first call, even when that call comes
// from another static initializer. The mutable reference is what lets SetName and ResetNames edit
// it in place.
std::array<std::string, Layers::Count>& Layers::Names() {
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> n;
        for (int i = 0; i < Count; ++i) n[i] = kDefaultNames[i];
        return n;
    }();
    return names;
}

// Linear, case-sensitive scan in index order, so when two slots share a name the lower index wins.
// With the default names "Ground" gives 8 and "Road" 9, and GetMask of both is 256 + 512 = 768.
int Layers::NameToLayer(std::string_view name) {
    // Rejected before the scan, since an unnamed slot would otherwise match and pass for a real
    // layer.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // The function returns a reference, so the out-of-range answer needs a string that outlives
    // the call. A valid index returns the live slot, which shows later renames too.
    static const std::string empty;
    return (layer < 0 || layer >= Count) ? empty : Names()[layer];
}

// An index outside 0..31 is ignored. Duplicates are not checked: the name then resolves to its
// lowest slot.
void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count)
        Names()[layer] = std::move(name);
}

void Layers::ResetNames() {
    for (int i = 0; i < Count; ++i) Names()[i] = kDefaultNames[i];
}

}  // namespace Engine
