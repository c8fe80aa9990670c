#pragma once
// Timed routines: C++20 coroutines that read like the rules, `co_await Wait(0.5)`.
//
// A routine is created suspended and starts through Component::StartRoutine, which runs its first step
// before returning. It is owned by the component that started it and ends when that component is
// destroyed or its object deactivated, and also when the component it is a member of is destroyed.
//
// A routine may also `co_await` another routine: the awaited one runs its first step at once, inside the
// caller's step, and the caller goes on in the very step in which it ends, so awaiting a routine takes
// exactly the frames that writing its loop inline would. The awaited routine belongs to the caller's
// routine: stopping either ends both, and an exception in it goes on in the caller.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <source_location>
#include <type_traits>
#include <utility>

namespace lh {

class World;
class Component;

namespace detail {
template <class T>
Component* AsComponent(T& arg) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_base_of_v<Component, U>) {
        return &arg;
    } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Component, std::remove_pointer_t<U>>) {
        return arg;
    } else {
        return nullptr;
    }
}
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        // The first argument of a member coroutine is its object: the routine dies with it.
        promise_type(std::source_location at = std::source_location::current()) : name(at.function_name()) {}
        template <class S>
        promise_type(S& s, std::source_location at = std::source_location::current())
            : self(detail::AsComponent(s)), name(at.function_name()) {}
        template <class S, class A>
        promise_type(S& s, A&, std::source_location at = std::source_location::current())
            : self(detail::AsComponent(s)), name(at.function_name()) {}
        template <class S, class A, class B>
        promise_type(S& s, A&, B&, std::source_location at = std::source_location::current())
            : self(detail::AsComponent(s)), name(at.function_name()) {}
        template <class S, class A, class B, class C>
        promise_type(S& s, A&, B&, C&, std::source_location at = std::source_location::current())
            : self(detail::AsComponent(s)), name(at.function_name()) {}
        template <class S, class A, class B, class C, class D, class... R>
        promise_type(S& s, A&, B&, C&, D&, R&...) : self(detail::AsComponent(s)), name("routine") {}

        // Routine frames come from a recycling pool, so the routines a level starts again and again (a
        // hint every few seconds, a delayed call) cost no heap allocation once the game is warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);

        // An awaited routine hands control back to its caller when it ends.
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                std::coroutine_handle<promise_type> caller = h.promise().caller;
                if (!caller) return std::noop_coroutine();
                caller.promise().awaiting = nullptr;
                return caller;
            }
            void await_resume() const noexcept {}
        };

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        Component* self = nullptr;
        Component* owner = nullptr;
        World* world = nullptr;
        const char* name;
        double wakeTime = 0;
        uint64_t wakeFrame = 0;
        uint64_t id = 0;
        bool killed = false;
        std::exception_ptr error;
        std::coroutine_handle<promise_type> caller;    // the routine that awaits this one, if any
        std::coroutine_handle<promise_type> awaiting;  // the routine this one awaits now, if any
        promise_type* root = this;                     // the started routine of its chain of awaits
    };
    using Handle = std::coroutine_handle<promise_type>;

    // Awaiting a routine from within another: see the top of this file.
    struct Awaiter {
        Handle handle;
        Awaiter(Handle h) : handle(h) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (handle) handle.destroy();
        }
        bool await_ready() const noexcept { return !handle; }
        Handle await_suspend(Handle caller) noexcept {
            auto& p = handle.promise();
            p.caller = caller;
            p.owner = caller.promise().owner;
            p.world = caller.promise().world;
            p.id = caller.promise().id;
            p.root = caller.promise().root;
            caller.promise().awaiting = handle;
            return handle;
        }
        void await_resume() {
            if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
        }
    };
    Awaiter operator co_await() && { return Awaiter(Release()); }
    // The routine that runs now within a chain of awaits that begins at `root`.
    static Handle Innermost(Handle root) {
        while (root.promise().awaiting) root = root.promise().awaiting;
        return root;
    }
    // Whether `c` owns any routine of the chain, or any of them is a member of it.
    static bool Involves(Handle root, const Component* c) {
        for (Handle h = root; h; h = h.promise().awaiting)
            if (h.promise().owner == c || h.promise().self == c) return true;
        return false;
    }

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // True while this object still holds a routine that has not been started.
    bool Pending() const { return handle != nullptr; }
    Handle Release() { return std::exchange(handle, nullptr); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = nullptr;
    }
    Handle handle;
};

// A started routine, by id: it can be stopped and asked whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(World* w, uint64_t i) : world(w), id(i) {}
    // Ends the routine at once; it never resumes. Safe on an empty or finished handle.
    void Stop();
    bool Running() const;
    explicit operator bool() const { return Running(); }

private:
    World* world = nullptr;
    uint64_t id = 0;
};

struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the first frame whose game time is at least `seconds` later, never in the frame that
// started the wait.
inline WaitAwaiter Wait(double seconds) { return {seconds}; }
// Resumes in the routine phase of the next frame.
inline WaitAwaiter NextFrame() { return {0.0}; }

}  // namespace lh
