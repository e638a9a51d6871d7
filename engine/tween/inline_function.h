/*
 * Holds one move-only callable, in its own buffer when it fits and on the heap otherwise, and
 * reaches it through a static table of functions chosen by the callable's type at construction.
 * Calling, moving and destroying go through that table, and a null table pointer means the holder
 * is empty. A move hands the callable over and leaves the source empty, so it has one owner.
 * Calling does not check for empty; test the holder first.
 */
#pragma once
// A callable holder with inline storage: small callables (function pointers, lambdas capturing a few
// pointers or values) live inside the object, so building and calling tweens allocates nothing.
// Larger callables still work; they go to the heap once, when the holder is built.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // The constraint rejects InlineFunction itself, so that moving a holder picks the move
    // constructor instead of wrapping one holder inside another.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        // A null function or member pointer leaves the holder empty, so operator bool reports
        // false instead of a later call jumping through null.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f) return;
        }
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(buffer)) D(std::forward<F>(f));
            ops = &InlineOps<D>::table;
        } else {
            *reinterpret_cast<D**>(buffer) = new D(std::forward<F>(f));
            ops = &HeapOps<D>::table;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    void Reset() {
        // The captures are destroyed here and not at some later reuse, so whatever they own is
        // released at once.
        if (ops) ops->destroy(buffer);
        ops = nullptr;
    }
    explicit operator bool() const { return ops != nullptr; }
    R operator()(Args... args) const { return ops->call(const_cast<unsigned char*>(buffer), std::forward<Args>(args)...); }
    // True when the callable lives in the inline buffer (no heap use).
    bool IsInline() const { return ops && ops->isInline; }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* to, void* from);
        void (*destroy)(void*);
        bool isInline;
    };

    // The nothrow move is required because the holder's own move is noexcept; a type whose move
    // may throw goes to the heap, where moving copies just the pointer.
    template <class D>
    static constexpr bool FitsInline() {
        return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D>
    struct InlineOps {
        static R Call(void* p, Args&&... args) { return (*static_cast<D*>(p))(std::forward<Args>(args)...); }
        static void Move(void* to, void* from) {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops table{&Call, &Move, &Destroy, true};
    };
    template <class D>
    struct HeapOps {
        static R Call(void* p, Args&&... args) { return (**static_cast<D**>(p))(std::forward<Args>(args)...); }
        static void Move(void* to, void* from) { *static_cast<D**>(to) = *static_cast<D**>(from); }
        static void Destroy(void* p) { delete *static_cast<D**>(p); }
        static constexpr Ops table{&Call, &Move, &Destroy, false};
    };

    void MoveFrom(InlineFunction& other) {
        if (!other.ops) return;
        other.ops->move(buffer, other.buffer);
        ops = other.ops;
        other.ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer[Capacity];
    const Ops* ops = nullptr;
};

}  // namespace Engine
