#pragma once
// Clock helpers on the device's local clock: whole units since 1970-01-01 00:00 local time,
// truncated. Durations given to the Is...ElapsedSince tests are counts of the named unit.
#include <cstdint>
#include <string>
#include <string_view>

namespace Tolvar {

class Times {
public:
    static int64_t NowMilliseconds();
    static int32_t NowSeconds();
    static int32_t NowMinutes();
    static int32_t NowHours();
    static int32_t NowDays();

    // Durations in seconds (Milliseconds counts milliseconds).
    static constexpr int64_t Milliseconds(int64_t count) { return count; }
    static constexpr int32_t Seconds(int32_t count) { return count; }
    static constexpr int32_t Minutes(int32_t count) { return count * 60; }
    static constexpr int32_t Hours(int32_t count) { return count * 3600; }
    static constexpr int32_t Days(int32_t count) { return count * 86400; }

    static bool IsMillisecondsElapsedSince(int64_t time, int64_t count);
    static bool IsSecondsElapsedSince(int32_t time, int32_t count);
    static bool IsMinutesElapsedSince(int32_t time, int32_t count);
    static bool IsDaysElapsedSince(int32_t time, int32_t count);
    // Against the seconds value stored under `key` (0 when absent).
    static bool IsSecondsElapsedSince(std::string_view key, int32_t count);
    static bool IsMinutesElapsedSince(std::string_view key, int32_t count);
    static bool IsHoursElapsedSince(std::string_view key, int32_t count);
    static bool IsDaysElapsedSince(std::string_view key, int32_t count);

    // Parts of (time - now): whole hours, then the minutes and seconds left over.
    static int32_t HoursLeft(int32_t time);
    static int32_t MinutesLeft(int32_t time);
    static int32_t SecondsLeft(int32_t time);

    // "07" for 7, "12" for 12.
    static std::string Decorate(int32_t value);

    // Tests: a fixed "now" in local milliseconds; nullopt-like -1 returns to the device clock.
    static void SetNowForTests(int64_t localMilliseconds);
};

}  // namespace Tolvar
