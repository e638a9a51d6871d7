/*
 * Passes typed reads and writes to the preference store and works out what an absent key is worth.
 * Reads by plain key take the caller's default, while reads by StorageKey build the key text,
 * compute the table default and then go through the plain versions. Setters don't call Save; Clear
 * does.
 */
#include "framework/managers/storage_manager.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "framework/helpers/yaml.h"
#include "framework/managers/settings_manager.h"

namespace Tolvar::Managers {

using Engine::Prefs;

int32_t StorageManager::GetInt(std::string_view key, int32_t value) { return Prefs::GetInt(key, value); }
float StorageManager::GetFloat(std::string_view key, float value) { return Prefs::GetFloat(key, value); }
std::string StorageManager::GetString(std::string_view key, std::string_view value) {
    return Prefs::GetString(key, value);
}
bool StorageManager::GetBool(std::string_view key, bool value) { return Prefs::GetInt(key, value ? 1 : 0) == 1; }

void StorageManager::SetInt(std::string_view key, int32_t value) { Prefs::SetInt(key, value); }
void StorageManager::SetFloat(std::string_view key, float value) { Prefs::SetFloat(key, value); }
void StorageManager::SetString(std::string_view key, std::string_view value) { Prefs::SetString(key, value); }
void StorageManager::SetBool(std::string_view key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

// Reads, adds and writes back as separate steps, so the result must fit int32_t: a stored 5 with
// value 3 becomes 8.
void StorageManager::IncreaseInt(std::string_view key, int32_t value) { SetInt(key, GetInt(key, 0) + value); }
void StorageManager::DecreaseInt(std::string_view key, int32_t value) { SetInt(key, GetInt(key, 0) - value); }

bool StorageManager::HasKey(std::string_view key) { return Prefs::HasKey(key); }
void StorageManager::Remove(std::string_view key) { Prefs::DeleteKey(key); }
void StorageManager::Save() { Prefs::Save(); }
void StorageManager::Clear() {
    Prefs::DeleteAll();
    Save();
}

namespace {
// Car 3 with "wheels" gives "wheels3"; a negative car, the default argument, gives the bare
// prefix.
std::string KeyOf(const StorageKey& key, int32_t car) {
    return key.perCar && car >= 0 ? key.For(car) : std::string(key.key);
}
}  // namespace

// The default is computed before the lookup, so a settings-based key reads the settings even when
// a value is stored.
int32_t StorageManager::GetInt(const StorageKey& key, int32_t car) { return GetInt(KeyOf(key, car), DefaultInt(key)); }
bool StorageManager::GetBool(const StorageKey& key, int32_t car) {
    return GetBool(KeyOf(key, car), DefaultInt(key) == 1);
}
std::string StorageManager::GetString(const StorageKey& key) {
    return GetString(key.key, DefaultString(key));
}

int32_t StorageManager::DefaultInt(const StorageKey& key) {
    switch (key.source) {
        case StorageDefault::Fixed:
        case StorageDefault::YamlIntList:
            return key.fixedValue;
        case StorageDefault::DisabledUnlessOn:
            // The switch is stored inverted: a flag of true gives 0 (enabled), false gives 1
            // (disabled).
            return SettingsManager::ConfigurationFlag(key.setting) ? 0 : 1;
        case StorageDefault::GameSetting:
            // Tests presence, not value, so a tuned 0 is returned as it is.
            if (const auto value = SettingsManager::ApplicationValue(key.setting)) return *value;
            Engine::Log::Warning("Storage default of ", key.key, ": no tuning value '", key.setting, "', using ",
                                 key.fixedValue);
            return key.fixedValue;
    }
    return key.fixedValue;
}

std::string StorageManager::DefaultString(const StorageKey& key) {
    // The braces make a one-element list: fixedValue 0 gives a list holding 0, not an empty one.
    if (key.source == StorageDefault::YamlIntList) return Yaml::Serialize(std::vector<int32_t>{key.fixedValue});
    return std::to_string(DefaultInt(key));
}

}  // namespace Tolvar::Managers
