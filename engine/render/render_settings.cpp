/*
 * Holds the scene look defaults and the list of quality levels with the one in use. The levels,
 * current index and version sit in one shared state: Set keeps the list non-empty and the index
 * inside it, which Current relies on when it indexes unchecked. The version rises when the list is
 * replaced or the index changes, so comparing it with a remembered value reveals either.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

namespace Engine {

// These values repeat the initialisers in the header, so a changed default has to be changed in
// both places.
void RenderSettings::Reset() {
    ambientSkyColor = {0.55f, 0.62f, 0.72f, 1};
    ambientEquatorColor = {0.45f, 0.48f, 0.52f, 1};
    ambientGroundColor = {0.30f, 0.28f, 0.26f, 1};
    ambientIntensity = 1.0f;
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.7f, 0.8f, 0.9f, 1};
    fogStartDistance = 30.0f;
    fogEndDistance = 120.0f;
    fogDensity = 0.01f;
}

namespace {
struct QualityState {
    std::vector<QualitySettings> levels{QualitySettings{}};
    int current = 0;
    uint32_t version = 1;
};
QualityState& Q() {
    static QualityState q;
    return q;
}
}  // namespace

void QualityLevels::Set(std::vector<QualitySettings> levels) {
    if (levels.empty())
        levels.push_back(QualitySettings{});
    Q().levels = std::move(levels);
    // A shorter list can leave the index past its end: index 2 with a single new level becomes 0.
    Q().current = std::clamp(Q().current, 0, static_cast<int>(Q().levels.size()) - 1);
    ++Q().version;
}

void QualityLevels::SetDefaults() {
    // Values are given in the order of the fields, so reordering the struct would shift them.
    // `particles` is left out and keeps its default of true.
    QualitySettings high{"High", 1.0f, true, 2048, 60.0f, true, 4, 8};
    QualitySettings medium{"Medium", 1.0f, true, 1024, 45.0f, true, 0, 4};
    QualitySettings low{"Low", 0.75f, false, 512, 30.0f, false, 0, 2};
    Set({high, medium, low});
}

int QualityLevels::Count() {
    return static_cast<int>(Q().levels.size());
}
const QualitySettings& QualityLevels::Level(int index) {
    return Q().levels[std::clamp(index, 0, Count() - 1)];
}
void QualityLevels::SetCurrent(int index) {
    const int clamped = std::clamp(index, 0, Count() - 1);
    // Choosing the level already in use leaves the version alone.
    if (clamped == Q().current)
        return;
    Q().current = clamped;
    ++Q().version;
}
int QualityLevels::CurrentIndex() {
    return Q().current;
}
const QualitySettings& QualityLevels::Current() {
    return Q().levels[Q().current];
}
uint32_t QualityLevels::Version() {
    return Q().version;
}

}  // namespace Engine
