#pragma once
// The device and publisher services' settings: the data asset "settings.services"
// (class Tolvar.Settings.Services) under "Settings". Every field has its default here, so a
// build without the asset (or a test without content) runs with these values.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "framework/settings/data_asset.h"

namespace Tolvar::Settings {

class Services : public DataAssetOf<Services> {
public:
    static constexpr const char* resourceName = "settings.services";

    // Web pages of the maker's social accounts; "{0}" is replaced by the account.
    struct Web {
        std::string twitter = "https://twitter.com/{0}";
        std::string facebook = "https://www.facebook.com/{0}";
        std::string instagram = "https://www.instagram.com/{0}";
        std::string youtube = "https://www.youtube.com/channel/{0}";
        static constexpr auto Fields() {
            return std::tuple{MakeField("twitter", &Web::twitter), MakeField("facebook", &Web::facebook),
                              MakeField("instagram", &Web::instagram), MakeField("youtube", &Web::youtube)};
        }
    };
    // Where remote parameters come from on a desktop: a JSON file or an http(s) address.
    struct RemoteParameters {
        std::string address;            // empty: none
        float timeoutSeconds = 5.0f;    // the whole fetch
        int32_t maxBytes = 256 * 1024;  // a larger document is refused
        static constexpr auto Fields() {
            return std::tuple{MakeField("address", &RemoteParameters::address),
                              MakeField("timeoutSeconds", &RemoteParameters::timeoutSeconds),
                              MakeField("maxBytes", &RemoteParameters::maxBytes)};
        }
    };
    // The house adverts a desktop shows in place of a network's.
    struct HouseAdverts {
        // Placement tags served; an entry ending in '*' serves every tag that starts with the rest.
        std::vector<std::string> tags{"ad_interstitial_*", "ad_rewarded_*"};
        std::string picture = "Star";  // sprite shown when the game supplies none
        float interstitialSeconds = 5.0f;
        float rewardedSeconds = 15.0f;
        // A rewarded card can be closed (unrewarded) this long after it opens.
        float rewardedCloseAfterSeconds = 3.0f;
        static constexpr auto Fields() {
            return std::tuple{
                MakeField("tags", &HouseAdverts::tags), MakeField("picture", &HouseAdverts::picture),
                MakeField("interstitialSeconds", &HouseAdverts::interstitialSeconds),
                MakeField("rewardedSeconds", &HouseAdverts::rewardedSeconds),
                MakeField("rewardedCloseAfterSeconds", &HouseAdverts::rewardedCloseAfterSeconds)};
        }
    };

    std::string packageIdentifier;    // empty: the configuration's data.index
    std::string storeDetailsAddress;  // the store's page of an application; "?id=<package>" is added
    std::string publisherTag = "publisher";
    std::string twitterId, twitterName, facebookId, instagramId, youtubeId;  // the maker's accounts
    Web web;
    RemoteParameters remoteParameters;
    HouseAdverts houseAdverts;

    static constexpr auto Fields() {
        return std::tuple{MakeField("packageIdentifier", &Services::packageIdentifier),
                          MakeField("storeDetailsAddress", &Services::storeDetailsAddress),
                          MakeField("publisherTag", &Services::publisherTag),
                          MakeField("twitterId", &Services::twitterId),
                          MakeField("twitterName", &Services::twitterName),
                          MakeField("facebookId", &Services::facebookId),
                          MakeField("instagramId", &Services::instagramId),
                          MakeField("youtubeId", &Services::youtubeId),
                          MakeField("web", &Services::web),
                          MakeField("remoteParameters", &Services::remoteParameters),
                          MakeField("houseAdverts", &Services::houseAdverts)};
    }

    // The loaded asset when SettingsManager has one, else the defaults (or the test's record).
    static const Services& Current();
    // Tests: answer with this record instead (nullptr: back to the asset).
    static void UseForTests(const Services* settings);
};

// Registers the class with DataAssets (the settings indexer calls it).
void RegisterServicesSettingsAsset();

}  // namespace Tolvar::Settings
