/*
 * Holds the configuration as a tree of plain records that describe themselves: each struct pairs
 * its members with their key names in Fields(), so generic code can walk the tree without knowing
 * any one section. The member initialisers are the values a record has before anything is read
 * into it. The name tables at the end give the enums their text form.
 */
#pragma once
// The framework configuration, read from the YAML resource "Settings/settings". Keys are the
// member names exactly as written here.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "framework/helpers/fields.h"

namespace Tolvar::Managers {

// Inside Tolvar::Managers the plain name Settings means this struct and hides the namespace
// Tolvar::Settings, whose own Services is a different type from the one nested here.
struct Settings {
    enum class Display : int32_t { None = 0, Display = 1 };
    enum class BannerDisplay : int32_t { None = 0, OnStart = 1, OnMenuState = 2, OnGameState = 3, OnFinishState = 4 };

    struct Placement {
        Display display = Display::None;
        static constexpr auto Fields() { return std::tuple{MakeField("display", &Placement::display)}; }
    };
    struct Banner {
        // None is the starting value, so a default-built record asks for no banner and, through
        // Placement, for no other advert.
        BannerDisplay display = BannerDisplay::None;
        static constexpr auto Fields() { return std::tuple{MakeField("display", &Banner::display)}; }
    };
    struct Ad {
        Placement interstitial;
        Placement incentivized;
        Banner banner;
        static constexpr auto Fields() {
            return std::tuple{MakeField("interstitial", &Ad::interstitial),
                              MakeField("incentivized", &Ad::incentivized), MakeField("banner", &Ad::banner)};
        }
    };
    struct Data {
        std::string index;
        static constexpr auto Fields() { return std::tuple{MakeField("index", &Data::index)}; }
    };
    struct Switch {
        // Starts as true, unlike the advert settings, so sound and music are both on in a
        // default-built record.
        bool isEnableByDefault = true;
        static constexpr auto Fields() { return std::tuple{MakeField("isEnableByDefault", &Switch::isEnableByDefault)}; }
    };
    struct Audio {
        Switch sound;
        Switch music;
        static constexpr auto Fields() {
            return std::tuple{MakeField("sound", &Audio::sound), MakeField("music", &Audio::music)};
        }
    };
    struct Services {
        std::vector<std::string> leaderboards;
        std::vector<std::string> achievements;
        static constexpr auto Fields() {
            return std::tuple{MakeField("leaderboards", &Services::leaderboards),
                              MakeField("achievements", &Services::achievements)};
        }
    };
    struct Purchases {
        // Purchases::ValidateProducts hands this list to the store binding as it stands. An id
        // listed twice could draw two replies, and the second reply for an id throws.
        std::vector<std::string> products;
        static constexpr auto Fields() { return std::tuple{MakeField("products", &Purchases::products)}; }
    };

    Ad ad;
    Data data;
    Audio audio;
    Services services;
    Purchases purchases;

    // A new member needs an entry here as well as its declaration; without one, code that goes by
    // Fields() does not see it. The same holds for the nested structs.
    static constexpr auto Fields() {
        return std::tuple{MakeField("ad", &Settings::ad), MakeField("data", &Settings::data),
                          MakeField("audio", &Settings::audio), MakeField("services", &Settings::services),
                          MakeField("purchases", &Settings::purchases)};
    }
};

}  // namespace Tolvar::Managers

namespace Tolvar {
// Specialised in Tolvar because the template belongs to that namespace, and kept beside the enums
// so that whoever includes the record also gets the names.
template <>
struct EnumNames<Managers::Settings::Display> {
    using E = Managers::Settings::Display;
    static constexpr std::array<std::pair<std::string_view, E>, 2> values{{{"None", E::None}, {"Display", E::Display}}};
};
template <>
struct EnumNames<Managers::Settings::BannerDisplay> {
    using E = Managers::Settings::BannerDisplay;
    // The array size has to follow the enum: a sixth entry with the size left at 5 does not
    // compile, while a size of 6 with five entries adds an empty name paired with None.
    static constexpr std::array<std::pair<std::string_view, E>, 5> values{{{"None", E::None},
                                                                          {"OnStart", E::OnStart},
                                                                          {"OnMenuState", E::OnMenuState},
                                                                          {"OnGameState", E::OnGameState},
                                                                          {"OnFinishState", E::OnFinishState}}};
};
}  // namespace Tolvar
