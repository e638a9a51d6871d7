#pragma once
// A bit set over the component kinds of the serialization configuration. A kind's position in the
// configured list is its bit number. The text form maps each byte v to the character U+0100 + v
// (UTF-8 encoded here), up to the last non-zero byte; it keys the masked pools.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/kind.h"

namespace Tolvar {

class ComponentsMask {
public:
    static constexpr int bitsInByte = 8;
    static constexpr int byteToCharConvertionOffset = 256;

    ComponentsMask();
    explicit ComponentsMask(const std::vector<const Engine::ComponentKind*>& kinds);
    explicit ComponentsMask(std::string_view text);

    void Add(const Engine::ComponentKind& kind);
    void Remove(const Engine::ComponentKind& kind);
    bool IsContaining(const Engine::ComponentKind& kind) const;
    std::vector<const Engine::ComponentKind*> GetContainedTypes() const;
    std::string ToString() const;
    bool operator==(const ComponentsMask& other) const { return mask == other.mask; }

    static int GetBitInMask(const Engine::ComponentKind& kind);
    static int GetByteIndex(const Engine::ComponentKind& kind) { return GetBitInMask(kind) / bitsInByte; }
    static uint8_t GetLocalFlag(const Engine::ComponentKind& kind) {
        return static_cast<uint8_t>(1u << (GetBitInMask(kind) % bitsInByte));
    }
    static int BytesInMask();
    // The configured kinds in order; an unresolvable name leaves an empty (nullptr) entry.
    static const std::vector<const Engine::ComponentKind*>& componentTypes();

    // Uses these kinds instead of the serialization configuration (tests, tools).
    static void Configure(std::vector<const Engine::ComponentKind*> kinds);
    static void ResetConfiguration();

    const std::vector<uint8_t>& Bytes() const { return mask; }

private:
    struct Statics {
        bool built = false;
        std::vector<const Engine::ComponentKind*> kinds;
        std::unordered_map<const Engine::ComponentKind*, int> typeIndexes;
        int bytesInMask = 0;
    };
    static Statics& Raw();
    static Statics& Shared();
    static void Build(std::vector<const Engine::ComponentKind*> kinds);

    std::vector<uint8_t> mask;
};

// UTF-8 helpers for the mask's text form.
namespace MaskText {
std::string FromCodePoints(const std::vector<uint32_t>& codes);
std::vector<uint32_t> ToCodePoints(std::string_view utf8);
}  // namespace MaskText

}  // namespace Tolvar
