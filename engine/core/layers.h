#pragma once
// The 32 named layers shared by rendering (culling masks) and physics (collision matrix).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Layers {
public:
    static constexpr int Count = 32;
    // Index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Mask with the bits of every named layer; unknown names are skipped.
    template <class... Names>
    static uint32_t GetMask(const Names&... names) {
        uint32_t mask = 0;
        ((mask |= Bit(NameToLayer(names))), ...);
        return mask;
    }
    static void SetName(int layer, std::string name);
    // Puts back the built-in names (tests call this to start clean).
    static void ResetNames();

private:
    static uint32_t Bit(int layer) { return layer < 0 ? 0u : (1u << layer); }
    static std::array<std::string, Count>& Names();
};

}  // namespace Engine
