/*
 * Computes the current time by shifting the system clock by the local UTC offset, then derives
 * each coarser unit from that one millisecond value by integer division. Everything here reads the
 * clock through NowMilliseconds, so a value set with SetNowForTests governs the elapsed and
 * time-left results too. Timestamps passed in or stored must come from this same local clock,
 * since a UTC value would be off by the zone's offset.
 */
#include "framework/helpers/times.h"

#include <chrono>
#include <ctime>

#include "framework/managers/storage_manager.h"

namespace Tolvar {

namespace {
int64_t fixedNow = -1;

// The offset holds for the given instant, daylight saving included: 7200 for a zone two hours
// ahead of UTC.
int64_t LocalOffsetSeconds(std::time_t utc) {
    std::tm local{};
    localtime_r(&utc, &local);
    return local.tm_gmtoff;
}
}  // namespace

int64_t Times::NowMilliseconds() {
    // Zero counts as a fixed time; a negative value means the device clock.
    if (fixedNow >= 0) return fixedNow;
    const auto now = std::chrono::system_clock::now();
    const int64_t utcMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return utcMs + LocalOffsetSeconds(std::chrono::system_clock::to_time_t(now)) * 1000;
}

int32_t Times::NowSeconds() { return static_cast<int32_t>(NowMilliseconds() / 1000); }
int32_t Times::NowMinutes() { return static_cast<int32_t>(NowMilliseconds() / 60000); }
int32_t Times::NowHours() { return static_cast<int32_t>(NowMilliseconds() / 3600000); }
int32_t Times::NowDays() { return static_cast<int32_t>(NowMilliseconds() / 86400000); }

bool Times::IsMillisecondsElapsedSince(int64_t time, int64_t count) { return NowMilliseconds() - time >= count; }
bool Times::IsSecondsElapsedSince(int32_t time, int32_t count) {
    // Widened to 64 bits so that the subtraction cannot overflow for a far-off `time`. Exactly
    // `count` seconds already counts as elapsed.
    return static_cast<int64_t>(NowSeconds()) - time >= count;
}
bool Times::IsMinutesElapsedSince(int32_t time, int32_t count) {
    // `time` is in seconds although `count` is in minutes: a count of 2 needs 120 seconds to have
    // passed.
    return static_cast<int64_t>(NowSeconds()) - time >= static_cast<int64_t>(count) * 60;
}
bool Times::IsDaysElapsedSince(int32_t time, int32_t count) {
    return static_cast<int64_t>(NowSeconds()) - time >= static_cast<int64_t>(count) * 86400;
}

bool Times::IsSecondsElapsedSince(std::string_view key, int32_t count) {
    return IsSecondsElapsedSince(Managers::StorageManager::GetInt(key, 0), count);
}
bool Times::IsMinutesElapsedSince(std::string_view key, int32_t count) {
    return IsMinutesElapsedSince(Managers::StorageManager::GetInt(key, 0), count);
}
bool Times::IsHoursElapsedSince(std::string_view key, int32_t count) {
    return static_cast<int64_t>(NowSeconds()) - Managers::StorageManager::GetInt(key, 0) >= static_cast<int64_t>(count) * 3600;
}
bool Times::IsDaysElapsedSince(std::string_view key, int32_t count) {
    return IsDaysElapsedSince(Managers::StorageManager::GetInt(key, 0), count);
}

// With 3725 seconds to go, the three parts are 1 hour, 2 minutes and 5 seconds. Division truncates
// toward zero, so a past `time` gives parts that are zero or negative.
int32_t Times::HoursLeft(int32_t time) { return (time - NowSeconds()) / 3600; }
int32_t Times::MinutesLeft(int32_t time) { return (time - NowSeconds()) % 3600 / 60; }
int32_t Times::SecondsLeft(int32_t time) { return (time - NowSeconds()) % 60; }

std::string Times::Decorate(int32_t value) { return value <= 9 ? "0" + std::to_string(value) : std::to_string(value); }

void Times::SetNowForTests(int64_t localMilliseconds) { fixedNow = localMilliseconds; }

}  // namespace Tolvar
