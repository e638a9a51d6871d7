#pragma once
// The store on a desktop: it sells the products of "Settings/settings.desktop" (store.products)
// at the prices given there, and keeps what was bought in the preference store under
// "desktop.purchases" (a JSON list of {"id", "time"}, every purchase in order).
//  - Validation answers ValidProductReceived (id, title, price) for an offered product and
//    InvalidProductReceived for any other.
//  - A purchase asks the player on the overlay dialog ("Buy" / "Cancel"). "Buy" records the
//    purchase and saves the store (durable) before Succeed is replied; a store that cannot be
//    written replies Failed and keeps nothing. No screen to ask on, or a product no longer
//    offered: Failed.
//  - A restore replies Succeed once per product ever bought, in the order first bought, or
//    Failed when nothing was bought (so the caller always hears back).
// A stored list that is not readable is kept aside under "desktop.purchases.unreadable" (never
// overwritten) and the store starts a new list.
#include <string>
#include <vector>

namespace Tolvar::Desktop {

class DesktopStore {
public:
    static constexpr const char* purchasesKey = "desktop.purchases";
    static constexpr const char* unreadableKey = "desktop.purchases.unreadable";

    struct Bought {
        std::string id;
        int64_t time = 0;  // UTC seconds
    };
    static std::vector<Bought> Purchases();
    // Records one purchase durably; false (and nothing kept) when the store cannot be written.
    static bool Record(const std::string& productId);

    static void Bind();
};

void BindPurchases();

}  // namespace Tolvar::Desktop
