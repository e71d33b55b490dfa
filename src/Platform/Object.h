#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace briscola {

using Millis = std::chrono::milliseconds;
using Callback = std::function<void()>;

template <class T>
using Ptr = std::shared_ptr<T>;

/// Tells whether an object still wants to be called back.
class Lifetime {
public:
    Lifetime() = default;
    bool alive() const { return !_token.expired(); }

private:
    friend class Object;
    explicit Lifetime(std::weak_ptr<void> token) : _token(std::move(token)) {}

    std::weak_ptr<void> _token;
};

/// Anything that is called back. Every timer, listener and reply names an Object as its owner and ends with it, so
/// their callbacks may capture `this`. See "Ownership" in docs/architecture.md.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    Lifetime lifetime() const { return Lifetime(_token); }

    /// Ends every one-shot timer, listener and reply that this object owns. It can own new ones afterwards.
    void endCallbacks();

    /// A one-shot timer of its own for each call.
    void after(Millis delay, Callback callback) const;

    /// `callback`, made to do nothing once this object's callbacks have ended: for handing to another object to keep.
    template <class F>
    auto guarded(F callback) const {
        return [owner = lifetime(), callback = std::move(callback)](auto&&... arguments) {
            if (owner.alive())
                callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    template <class T, class... Arguments>
    friend Ptr<T> make(Arguments&&...);
    static void retire(Object* object);

    std::shared_ptr<void> _token = std::make_shared<char>();
};

/// Makes an object that is shared by handle. When the last handle goes, the object's callbacks end at once but its
/// memory stays until the current Turn is over, so a handler may drop the very object that is running it.
template <class T, class... Arguments>
Ptr<T> make(Arguments&&... arguments) {
    return Ptr<T>(new T(std::forward<Arguments>(arguments)...), &Object::retire);
}

/// One turn of the event loop: a tick, a reply, a tap. The platform opens one around everything that it calls.
class Turn {
public:
    Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn();
};

} // namespace briscola
