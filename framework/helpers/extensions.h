#pragma once
// Small helpers over sequences and query strings. Random choices come from Engine::Random, so
// a seeded run repeats them.
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Tolvar {

// The element at a uniformly random position in [0, count); an empty input fails.
template <class Sequence>
auto& RandomElement(Sequence& items) {
    const auto count = static_cast<int>(std::size(items));
    if (count == 0) throw std::out_of_range("Random on an empty sequence");
    auto it = std::begin(items);
    std::advance(it, Engine::Random::Range(0, count));
    return *it;
}

// In place: for i from count - 1 down to 1, swap i with j uniformly in [0, i), so every
// element leaves its place.
template <class List>
void Shuffle(List& items) {
    const auto count = static_cast<int>(std::size(items));
    for (int i = count - 1; i >= 1; --i) {
        const int j = Engine::Random::Range(0, i);
        using std::swap;
        swap(items[i], items[j]);
    }
}

// A copy ordered by a fresh random integer drawn for each element.
template <class Sequence>
auto Shuffled(const Sequence& items) {
    using Value = std::decay_t<decltype(*std::begin(items))>;
    std::vector<std::pair<uint64_t, Value>> keyed;
    for (const auto& item : items) keyed.emplace_back(Engine::Random::NextBits(), item);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> out;
    out.reserve(keyed.size());
    for (auto& entry : keyed) out.push_back(std::move(entry.second));
    return out;
}

// Keys with one or more values, in insertion order (a key may repeat).
using NameValueCollection = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Percent-encodes a URL query component: unreserved characters stay, space and everything
// else become %XX, so no key or value can inject '&', '=', '#' or '?'.
std::string EscapeQueryComponent(std::string_view text);
// "?" followed by key=value pairs (one per value of a key) joined with "&".
std::string ToQueryString(const NameValueCollection& collection);

}  // namespace Tolvar

namespace Engine {
class Material;
class Mesh;
class ParticleSystem;
enum class ParticleShape;
struct Color;
}  // namespace Engine

namespace Tolvar {

// "_BaseColor" = (r, g, b) with alpha 1; the colour form ignores the colour's alpha.
struct Material_Color {
    static void SetColor(Engine::Material& material, float r, float g, float b);
    static void SetColor(Engine::Material& material, const Engine::Color& color);
};

struct ParticleSystem_Emission {
    static void SetEmission(Engine::ParticleSystem& particles, bool enable);
    static bool GetEmission(const Engine::ParticleSystem& particles);
    // A constant rate over time.
    static void SetEmissionRate(Engine::ParticleSystem& particles, float rate);
};

struct ParticleSystem_Shape {
    static void SetShapeType(Engine::ParticleSystem& particles, Engine::ParticleShape type);
    // The shape becomes a mesh shape first.
    static void SetShapeMesh(Engine::ParticleSystem& particles, const Engine::Mesh* mesh);
};

}  // namespace Tolvar
