#pragma once
// The player's persisted values, straight over the device's preference store (Engine::Prefs).
// Bools are the integers 1 (true) and 0 (false). Storage never fails: absent keys give the
// caller's default, or the table default of a StorageKey (storage_keys.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/managers/storage_keys.h"

namespace Tolvar::Managers {

class StorageManager {
public:
    static int32_t GetInt(std::string_view key, int32_t value = 0);
    static float GetFloat(std::string_view key, float value = 0.0f);
    static std::string GetString(std::string_view key, std::string_view value = {});
    // Stored integer == 1; `value` when absent (a stored 2 reads false).
    static bool GetBool(std::string_view key, bool value = false);

    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);

    // Stored integer (0 when absent) plus / minus `value`, stored.
    static void IncreaseInt(std::string_view key, int32_t value);
    static void DecreaseInt(std::string_view key, int32_t value);

    static bool HasKey(std::string_view key);
    static void Remove(std::string_view key);
    // Writes the store to the device now; it is durable when this returns.
    static void Save();
    // Deletes every key, then saves.
    static void Clear();

    // Reads with the table default (per-car entries take the car number).
    static int32_t GetInt(const StorageKey& key, int32_t car = -1);
    static bool GetBool(const StorageKey& key, int32_t car = -1);
    static std::string GetString(const StorageKey& key);
    // The default of an absent key as the table gives it (settings-based ones read the settings).
    static int32_t DefaultInt(const StorageKey& key);
    static std::string DefaultString(const StorageKey& key);
};

}  // namespace Tolvar::Managers
