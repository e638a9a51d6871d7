#pragma once
// In-app purchases through the platform's store, by slots a binding fills at the registration
// stage. Validation asks the store about the configured products (settings purchases.products)
// and collects its replies; a purchase or a restore remembers one callback (a later request
// takes over the earlier one's outcome) that the store's replies (native messages OnPurchase
// and OnRestore, turned into events) call. Without a network a purchase or restore reports
// Failed at once and the store is not asked.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/director/init_once.h"
#include "framework/services/bridge/slot.h"

namespace Tolvar {

class InvalidProductException : public std::invalid_argument {
public:
    explicit InvalidProductException(const std::string& productId)
        : std::invalid_argument("You are trying to purchase a product which is not valid: " + productId) {}
};

class Purchases {
public:
    enum class Result : int32_t { None = 0, Succeed = 1, Failed = 2, Cancelled = 3 };

    struct BaseProduct {
        std::string id;
    };
    struct Product : BaseProduct {
        std::string title;
        std::string price;
    };

    using PurchaseProductDelegate = std::function<void(Result)>;
    using RestoreProductsDelegate = std::function<void(Result, const std::string& productId)>;

    // The first function of validateProducts is the service's own warning that nothing native
    // resolves purchases; a binding's functions run after it.
    static inline ActionSlot<void(const std::vector<std::string>& productIds)> validateProducts;
    static inline ActionSlot<void(const std::string& productId)> purchaseProduct;
    static inline ActionSlot<void()> restoreProducts;

    // Once: the default validation, the reply events, ApplicationLoaded (validates).
    static void Initialize();

    // Clears both maps and asks the store about the configured products.
    static void ValidateProducts();
    static const std::map<std::string, Product>& GetValidProducts();
    static const std::map<std::string, BaseProduct>& GetInvalidProducts();
    static bool IsProductValid(const std::string& productId);
    // No network: delegate(Failed). Not validated as valid: InvalidProductException.
    static void PurchaseProduct(const std::string& productId, PurchaseProductDelegate delegate);
    // No network: delegate(Failed, ""). Each restored product: delegate(Succeed, id).
    static void RestoreProducts(RestoreProductsDelegate delegate);

    static void OnApplicationLoaded();
    static void OnPurchaseSucceed();
    static void OnPurchaseFailed();
    static void OnPurchaseCancelled();
    static void OnRestoreSucceed(const std::string& productId);
    static void OnRestoreFailed();
    // A second reply for one id within a validation fails (the native path logs it).
    static void OnPurchaseValidProductReceived(const std::string& productId, const std::string& title,
                                               const std::string& price);
    static void OnPurchaseInvalidProductReceived(const std::string& productId);

    static void ResetForTests();

private:
    static void Reply(Result result);

    static inline InitOnce once;
    static inline std::map<std::string, Product> validProducts;
    static inline std::map<std::string, BaseProduct> invalidProducts;
    static inline PurchaseProductDelegate purchaseProductDelegate;
    static inline RestoreProductsDelegate restoreProductsDelegate;
};

}  // namespace Tolvar
