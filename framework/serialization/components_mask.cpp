/*
 * Gives each configured component kind a bit number and stores sets of kinds as bytes, with a text
 * form for use as a key. One shared table maps kinds to bits; it is built from the serialization
 * configuration on first use, or set directly by Configure. A mask takes its size from the table
 * when constructed and does not follow later changes, so the configuration should be settled
 * before masks are made.
 */
#include "framework/serialization/components_mask.h"

#include <stdexcept>

#include "framework/serialization/serialization_config.h"

namespace Tolvar {

// Gives the table as it stands, without triggering a build; Build and Configure rely on that.
ComponentsMask::Statics& ComponentsMask::Raw() {
    static Statics s;
    return s;
}

ComponentsMask::Statics& ComponentsMask::Shared() {
    Statics& s = Raw();
    if (!s.built) {
        s.built = true;  // first: building reads the configuration, which must not come back here
        Build(SerializationConfigManager::GetSerializationTypes());
    }
    return s;
}

// A null kind gets no index but still uses up its position, so the bits after it do not shift: in
// {A, null, B}, B is bit 2. A kind listed twice keeps its first position.
void ComponentsMask::Build(std::vector<const Engine::ComponentKind*> kinds) {
    Statics& s = Raw();
    s.kinds = std::move(kinds);
    s.typeIndexes.clear();
    for (size_t i = 0; i < s.kinds.size(); ++i)
        if (s.kinds[i])
            s.typeIndexes.emplace(s.kinds[i], static_cast<int>(i));
    // Rounds up to whole bytes: 8 kinds give 15 / 8 = 1, 9 kinds give 16 / 8 = 2.
    s.bytesInMask = static_cast<int>((s.kinds.size() + bitsInByte - 1) / bitsInByte);
}

void ComponentsMask::Configure(std::vector<const Engine::ComponentKind*> kinds) {
    // Keeps Shared from replacing these kinds with the configured ones.
    Raw().built = true;
    Build(std::move(kinds));
}

// Clears the built flag too, so the next use through Shared builds from the configuration again.
void ComponentsMask::ResetConfiguration() {
    Raw() = Statics{};
}

const std::vector<const Engine::ComponentKind*>& ComponentsMask::componentTypes() {
    return Shared().kinds;
}
int ComponentsMask::BytesInMask() {
    return Shared().bytesInMask;
}

// Add, Remove and IsContaining all come through here, so they throw for a kind that is not
// configured.
int ComponentsMask::GetBitInMask(const Engine::ComponentKind& kind) {
    const Statics& s = Shared();
    auto it = s.typeIndexes.find(&kind);
    if (it == s.typeIndexes.end())
        throw std::runtime_error("Type " + kind.fullName + " is not initialized in components mask!");
    return it->second;
}

ComponentsMask::ComponentsMask() : mask(static_cast<size_t>(BytesInMask()), 0) {}

ComponentsMask::ComponentsMask(const std::vector<const Engine::ComponentKind*>& kinds) : ComponentsMask() {
    for (const auto* k : kinds) Add(*k);
}

// The low byte undoes the offset of 256: U+0105 gives 5. Characters beyond the mask's size are
// dropped, and a short text leaves the remaining bytes zero.
ComponentsMask::ComponentsMask(std::string_view text) : ComponentsMask() {
    const std::vector<uint32_t> codes = MaskText::ToCodePoints(text);
    for (size_t i = 0; i < mask.size() && i < codes.size(); ++i)
        mask[i] = static_cast<uint8_t>(codes[i] & 0xff);
}

// Bit 10 lands in byte 10 / 8 = 1 with the flag 1 << 2 = 4.
void ComponentsMask::Add(const Engine::ComponentKind& kind) {
    mask[static_cast<size_t>(GetByteIndex(kind))] |= GetLocalFlag(kind);
}

void ComponentsMask::Remove(const Engine::ComponentKind& kind) {
    mask[static_cast<size_t>(GetByteIndex(kind))] &= static_cast<uint8_t>(~GetLocalFlag(kind));
}

bool ComponentsMask::IsContaining(const Engine::ComponentKind& kind) const {
    const int byte = GetByteIndex(kind);
    // A mask made under a smaller table can be shorter than the kind's byte index.
    if (byte >= static_cast<int>(mask.size()))
        return false;
    return (mask[static_cast<size_t>(byte)] & GetLocalFlag(kind)) != 0;
}

// The result follows the configured order, not the order in which kinds were added.
std::vector<const Engine::ComponentKind*> ComponentsMask::GetContainedTypes() const {
    std::vector<const Engine::ComponentKind*> out;
    for (const auto* k : componentTypes())
        if (k && IsContaining(*k))
            out.push_back(k);
    return out;
}

// Only trailing zero bytes go; inner ones hold their place. {5, 0, 1, 0} becomes U+0105 U+0100
// U+0101.
std::string ComponentsMask::ToString() const {
    size_t used = mask.size();
    while (used > 0 && mask[used - 1] == 0) --used;
    std::vector<uint32_t> codes;
    codes.reserve(used);
    for (size_t i = 0; i < used; ++i) codes.push_back(byteToCharConvertionOffset + mask[i]);
    return MaskText::FromCodePoints(codes);
}

namespace MaskText {

// Mask characters lie in U+0100 to U+01FF and so take the two-byte branch: 0x105 gives 0xC0 | 4 =
// 0xC4 and 0x80 | 5 = 0x85.
std::string FromCodePoints(const std::vector<uint32_t>& codes) {
    std::string out;
    for (uint32_t c : codes) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Reverses FromCodePoints: C4 85 gives (4 << 6) | 5 = 0x105. The bytes are not validated; a
// sequence cut off by the end of the text yields the bits read so far.
std::vector<uint32_t> ToCodePoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t c = b;
        if (b >= 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else if (b >= 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 0xC0) {
            extra = 1;
            c = b & 0x1F;
        }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(c);
    }
    return out;
}

}  // namespace MaskText

}  // namespace Tolvar
