#pragma once
// A cycle of presents across runs of the application, each with its own wait in seconds of the
// device clock (Times). "present.time" holds when the wait for the current present began and
// "present.index" which present it is.
//
// Clock rules (the clock is the player's): moved forwards, the current present is due at once,
// and taking it starts the next wait from that moment, so one jump pays one present. Moved
// backwards, a wait that began "in the future" is restarted from now, so the wait for a present
// is never longer than its own `time`. A PresentReceived while the present is not due is ignored
// (logged), so one present is never handed out twice.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/director/init_once.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Managers {

struct PresentValue {
    int32_t time = 0;  // seconds to wait for this present
    int32_t currency = 0;
    static constexpr auto Fields() {
        return std::tuple{MakeField("time", &PresentValue::time),
                          MakeField("currency", &PresentValue::currency)};
    }
};

// "Settings/settings.present" (YAML).
struct PresentData {
    std::vector<PresentValue> values;
    static constexpr auto Fields() { return std::tuple{MakeField("values", &PresentData::values)}; }

    // At least one present, no negative wait or amount. Throws DataError naming `source`
    // and the field. Shared with the content builder.
    void Check(std::string_view source) const {
        const std::string file(source);
        if (values.empty())
            throw DataError(file, "values", "needs at least one present");
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string at = "values[" + std::to_string(i) + "]";
            if (values[i].time < 0)
                throw DataError(file, at + ".time", "must not be negative");
            if (values[i].currency < 0)
                throw DataError(file, at + ".currency", "must not be negative");
        }
    }
};

class PresentManager {
public:
    enum class State : int32_t { None = 0, Waiting = 1, Available = 2 };

    using Value = PresentValue;
    using PresentData = Managers::PresentData;

    static constexpr const char* presentDataFilePath = "Settings/settings.present";

    // Once: reads the settings, loads or starts the cycle, evaluates the state, subscribes to
    // PresentReceived and Update.
    static void Initialize();

    // Re-evaluates: Available once the current present's time has passed, else Waiting.
    static State GetState();
    static bool IsPresentAvailable();
    // When the current present becomes available: stored "present.time" + its `time`.
    static int32_t GetTime();
    static int32_t GetIndex();
    static const PresentData& GetData();

    static void OnUpdate();
    static void OnPresentReceived();

    // Tests: forgets the run (unsubscribes, state back to None); the store is left alone.
    static void ResetForTests();

private:
    static int32_t CurrentWait();

    static inline InitOnce once;
    static inline PresentData data;
    static inline State state = State::None;
    static inline int32_t index = 0;
};

}  // namespace Tolvar::Managers
