#pragma once
// The desktop's stand-ins for the store and the game services, "Settings/settings.desktop"
// (YAML; keys are the member names). Every field has its default here, so a build or a test
// without the file runs with these values; a file that is there is read strictly.
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/helpers/data_error.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Desktop {

// A product the local store sells: the id the settings' purchases.products name, and what the
// store shows for it.
struct StoreOffer {
    std::string id;
    std::string title;
    std::string price;
    static constexpr auto Fields() {
        return std::tuple{MakeField("id", &StoreOffer::id), MakeField("title", &StoreOffer::title),
                          MakeField("price", &StoreOffer::price)};
    }
};

struct DesktopSettings {
    struct Store {
        std::vector<StoreOffer> products;
        static constexpr auto Fields() { return std::tuple{MakeField("products", &Store::products)}; }
    };
    struct GameServices {
        std::string player = "Player";             // the signed-in player's name
        std::string fileName = "services.sqlite";  // leaderboards and achievements, in the data folder
        static constexpr auto Fields() {
            return std::tuple{MakeField("player", &GameServices::player),
                              MakeField("fileName", &GameServices::fileName)};
        }
    };

    Store store;
    GameServices services;

    static constexpr const char* filePath = "Settings/settings.desktop";

    static constexpr auto Fields() {
        return std::tuple{MakeField("store", &DesktopSettings::store),
                          MakeField("services", &DesktopSettings::services)};
    }

    // Offers with an id of their own and a title and price; no '|' anywhere in them (it
    // separates the fields of the store's replies); a player name; a plain file name.
    void Check(std::string_view source) const {
        const std::string file(source);
        std::set<std::string> ids;
        for (size_t i = 0; i < store.products.size(); ++i) {
            const StoreOffer& o = store.products[i];
            const std::string at = "store.products[" + std::to_string(i) + "]";
            const std::pair<const char*, const std::string*> texts[] = {
                {"id", &o.id}, {"title", &o.title}, {"price", &o.price}};
            for (const auto& [key, text] : texts) {
                if (text->empty())
                    throw DataError(file, at + "." + key, "is empty");
                if (text->find('|') != std::string::npos)
                    throw DataError(file, at + "." + key, "must not hold '|'");
            }
            if (!ids.insert(o.id).second)
                throw DataError(file, at + ".id", "\"" + o.id + "\" is offered twice");
        }
        if (services.player.empty())
            throw DataError(file, "services.player", "is empty");
        const std::string& name = services.fileName;
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
            throw DataError(file, "services.fileName", "must be a plain file name");
    }

    // The file's settings (read once, checked), else the defaults; a test's record when set.
    static const DesktopSettings& Current();
    static void UseForTests(const DesktopSettings* settings);
    static const StoreOffer* FindOffer(const std::string& productId);
};

}  // namespace Tolvar::Desktop
