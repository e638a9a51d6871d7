/*
 * Loads the event catalogue once, forwards level and stage events to the reporting slots, and
 * sends named catalogue events over the bus. Lookups and sends initialize on demand, so they work
 * before an explicit Initialize, but level and stage events are forwarded only once it has run.
 * The loaded events are shared, mutable objects: callers get references to them, not copies.
 */
#include "framework/services/analytics/analytics.h"

#include <stdexcept>

#include "framework/events/events.h"
#include "framework/helpers/yaml.h"
#include "framework/services/analytics/analytics_catalogue.h"

namespace Tolvar {

namespace {
using E = ::Tolvar::Events;
}  // namespace

void Analytics::Initialize() {
    once.Run([] {
        // Read and checked before the list is touched or a handler is added, so a bad file throws
        // with nothing half set up.
        const auto catalogue = Yaml::DeserializeFile<AnalyticsCatalogue>(analyticsDataFilePath);
        catalogue.Check(analyticsDataFilePath);
        events.clear();
        for (const AnalyticsEventRecord& record : catalogue.events)
            events.push_back(AnalyticsEvent::FromRecord(record));
        // Each subscription here needs its counterpart in ResetForTests.
        E::LevelStarted += &OnLevelStarted;
        E::LevelFinished += &OnLevelFinished;
        E::LevelSucceed += &OnLevelSucceed;
        E::LevelFailed += &OnLevelFailed;
        E::StageStarted += &OnStageStarted;
        E::StageFinished += &OnStageFinished;
        E::StageSucceed += &OnStageSucceed;
        E::StageFailed += &OnStageFailed;
    });
}

// The reference points into the shared list and is valid until ResetForTests clears it.
AnalyticsEvent& Analytics::GetEvent(std::string_view id) {
    Initialize();
    for (AnalyticsEvent& e : events)
        if (e.id == id)
            return e;
    throw std::out_of_range("There is no event with id: " + std::string(id));
}

AnalyticsEvent& Analytics::GetEventWithParameter(std::string_view id, std::string_view parameter,
                                                 AnalyticsValue value) {
    AnalyticsEvent& e = GetEvent(id);
    // Changes the catalogue's own event, so the value is still set the next time the same id is
    // sent, unless it is replaced.
    e.SetParameter(parameter, std::move(value));
    return e;
}

void Analytics::SendEvent(AnalyticsEvent& e) {
    Initialize();
    // Handlers receive a pointer to the caller's event, so any change they make through it is seen
    // by later sends of that object.
    E::AnalyticsRequest.Call(&e);
}

void Analytics::SendEvent(std::string_view id) {
    SendEvent(GetEvent(id));
}

void Analytics::SendEventWithParameter(std::string_view id, std::string_view parameter,
                                       AnalyticsValue value) {
    // The lookup and the parameter are settled before the send, so an unknown id throws without
    // raising a request.
    SendEvent(GetEventWithParameter(id, parameter, std::move(value)));
}

const std::vector<AnalyticsEvent>& Analytics::GetEvents() {
    Initialize();
    return events;
}

void Analytics::OnLevelStarted(int level) {
    levelStarted(level);
}
void Analytics::OnLevelFinished(int level) {
    levelFinished(level);
}
// The second number is the score here, while the stage handlers below pass the stage in that
// place.
void Analytics::OnLevelSucceed(int level, int score) {
    levelSucceed(level, score);
}
void Analytics::OnLevelFailed(int level, int score) {
    levelFailed(level, score);
}
void Analytics::OnStageStarted(int level, int stage) {
    stageStarted(level, stage);
}
void Analytics::OnStageFinished(int level, int stage) {
    stageFinished(level, stage);
}
void Analytics::OnStageSucceed(int level, int stage) {
    stageSucceed(level, stage);
}
void Analytics::OnStageFailed(int level, int stage) {
    stageFailed(level, stage);
}

void Analytics::ResetForTests() {
    // Tested before the guard is replaced, since it tells whether there are handlers to remove.
    if (once.Done()) {
        E::LevelStarted -= &OnLevelStarted;
        E::LevelFinished -= &OnLevelFinished;
        E::LevelSucceed -= &OnLevelSucceed;
        E::LevelFailed -= &OnLevelFailed;
        E::StageStarted -= &OnStageStarted;
        E::StageFinished -= &OnStageFinished;
        E::StageSucceed -= &OnStageSucceed;
        E::StageFailed -= &OnStageFailed;
    }
    once = InitOnce{};
    events.clear();
    // Two loops because a braced list needs a single pointer type: these slots take one number,
    // the six below take two.
    for (auto* slot : {&levelStarted, &levelFinished}) slot->Clear();
    for (auto* slot :
         {&levelSucceed, &levelFailed, &stageStarted, &stageFinished, &stageSucceed, &stageFailed})
        slot->Clear();
}

}  // namespace Tolvar
