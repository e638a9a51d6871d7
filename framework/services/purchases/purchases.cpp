/*
 * Sends requests out to the store through three slots and takes the answers back through event
 * handlers; the two sides meet only in static state, the product maps and the remembered
 * callbacks. Each entry point that fires a slot calls Initialize first, so the handlers are
 * subscribed before a reply can come. PurchaseProduct accepts only ids already reported valid, so
 * a validation has to be answered ahead of a purchase.
 */
#include "framework/services/purchases/purchases.h"

#include "engine/core/log.h"
#include "framework/events/events.h"
#include "framework/managers/settings_manager.h"
#include "framework/services/device/internet.h"

namespace Tolvar {

void Purchases::Initialize() {
    // Several entry points call this, so the subscriptions sit behind the guard: a handler run
    // twice for one valid product would insert its id twice and throw.
    once.Run([] {
        validateProducts += [](const std::vector<std::string>&) {
            Engine::Log::Warning("There are any <b>native dependency</b> to resolve in-app purchases.");
        };
        Events::ApplicationLoaded += &OnApplicationLoaded;
        Events::PurchaseSucceed += &OnPurchaseSucceed;
        Events::PurchaseFailed += &OnPurchaseFailed;
        Events::PurchaseCancelled += &OnPurchaseCancelled;
        Events::RestoreSucceed += &OnRestoreSucceed;
        Events::RestoreFailed += &OnRestoreFailed;
        Events::PurchaseValidProductReceived += &OnPurchaseValidProductReceived;
        Events::PurchaseInvalidProductReceived += &OnPurchaseInvalidProductReceived;
    });
}

void Purchases::ValidateProducts() {
    Initialize();
    // Emptied before the slot runs, because a binding may reply inside the call and an id left
    // from the last validation would make its new reply a duplicate. Until replies arrive,
    // IsProductValid is false for every id.
    validProducts.clear();
    invalidProducts.clear();
    validateProducts(Managers::SettingsManager::settings().purchases.products);
}

const std::map<std::string, Purchases::Product>& Purchases::GetValidProducts() {
    return validProducts;
}

const std::map<std::string, Purchases::BaseProduct>& Purchases::GetInvalidProducts() {
    return invalidProducts;
}

bool Purchases::IsProductValid(const std::string& productId) {
    return validProducts.count(productId) > 0;
}

void Purchases::PurchaseProduct(const std::string& productId, PurchaseProductDelegate delegate) {
    Initialize();
    // Tested ahead of the product's validity, so offline even an unknown id ends in Failed and not
    // in an exception. The callback of an earlier request stays remembered on this path.
    if (Internet::GetReachability() == 0) {
        if (delegate)
            delegate(Result::Failed);
        return;
    }
    if (!IsProductValid(productId))
        throw InvalidProductException(productId);
    // Stored before the slot runs, so a binding that answers inside the call reaches this callback
    // and not the previous one.
    purchaseProductDelegate = std::move(delegate);
    purchaseProduct(productId);
}

void Purchases::RestoreProducts(RestoreProductsDelegate delegate) {
    Initialize();
    if (Internet::GetReachability() == 0) {
        if (delegate)
            delegate(Result::Failed, "");
        return;
    }
    restoreProductsDelegate = std::move(delegate);
    restoreProducts();
}

void Purchases::Reply(Result result) {
    if (purchaseProductDelegate)
        purchaseProductDelegate(result);
}

void Purchases::OnApplicationLoaded() {
    ValidateProducts();
}
void Purchases::OnPurchaseSucceed() {
    Reply(Result::Succeed);
}
void Purchases::OnPurchaseFailed() {
    Reply(Result::Failed);
}
void Purchases::OnPurchaseCancelled() {
    Reply(Result::Cancelled);
}

// Leaves the callback set, since a restore replies once per product: two restored products give
// two Succeed calls, each with its own id.
void Purchases::OnRestoreSucceed(const std::string& productId) {
    if (restoreProductsDelegate)
        restoreProductsDelegate(Result::Succeed, productId);
}

void Purchases::OnRestoreFailed() {
    if (restoreProductsDelegate)
        restoreProductsDelegate(Result::Failed, "");
}

void Purchases::OnPurchaseValidProductReceived(const std::string& productId, const std::string& title,
                                               const std::string& price) {
    Product product;
    product.id = productId;
    product.title = title;
    product.price = price;
    // For a repeated id emplace inserts nothing, so the first title and price remain when this
    // throws.
    if (!validProducts.emplace(productId, std::move(product)).second)
        throw std::invalid_argument("Purchases: product " + productId + " was validated twice");
}

void Purchases::OnPurchaseInvalidProductReceived(const std::string& productId) {
    if (!invalidProducts.emplace(productId, BaseProduct{productId}).second)
        throw std::invalid_argument("Purchases: product " + productId + " was reported invalid twice");
}

void Purchases::ResetForTests() {
    // Has to be asked before `once` is replaced below, which forgets that Initialize ran. Clearing
    // the slots also drops the default warning; the next Initialize adds it again.
    if (once.Done()) {
        Events::ApplicationLoaded -= &OnApplicationLoaded;
        Events::PurchaseSucceed -= &OnPurchaseSucceed;
        Events::PurchaseFailed -= &OnPurchaseFailed;
        Events::PurchaseCancelled -= &OnPurchaseCancelled;
        Events::RestoreSucceed -= &OnRestoreSucceed;
        Events::RestoreFailed -= &OnRestoreFailed;
        Events::PurchaseValidProductReceived -= &OnPurchaseValidProductReceived;
        Events::PurchaseInvalidProductReceived -= &OnPurchaseInvalidProductReceived;
    }
    once = InitOnce{};
    validateProducts.Clear();
    purchaseProduct.Clear();
    restoreProducts.Clear();
    validProducts.clear();
    invalidProducts.clear();
    purchaseProductDelegate = {};
    restoreProductsDelegate = {};
}

}  // namespace Tolvar
