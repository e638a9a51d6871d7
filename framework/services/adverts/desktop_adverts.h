#pragma once
// The desktop's advert binding: house adverts in place of an advert network's. Interstitial
// and rewarded adverts are available for the placement tags the services settings list
// (houseAdverts.tags; "prefix*" entries match by prefix), while adverts are switched on and no
// card is showing; each shows as a HouseAdvertCard. The game may supply the picture per tag
// (a car of its collection, say); else the settings' picture sprite is shown. There is no
// house banner: Banner stays unbound.
#include <functional>
#include <string>

namespace Tolvar::Desktop {

class HouseAdverts {
public:
    // Sprite name for a placement tag; an empty answer means the settings' picture.
    using PictureSource = std::function<std::string(const std::string& tag)>;

    // Fills the Interstitial and Incentivized slots.
    static void Bind();
    // Off: nothing is available (the executable's --no-adverts).
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void SetPictureSource(PictureSource source);
    // Whether a card would be shown for this tag now.
    static bool Serves(const std::string& tag);

    static void ResetForTests();
};

}  // namespace Tolvar::Desktop
