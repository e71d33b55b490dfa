#pragma once

#include "Platform/Signal.h"

#include <map>
#include <string>
#include <string_view>

namespace briscola {

/// An event that is known by its type text.
struct Event {
    explicit Event(std::string_view eventType) : type(eventType) {}
    virtual ~Event() = default;

    std::string type;
};

/// A sender of events outside the display list: only its direct listeners hear it.
class EventDispatcher : public Object {
public:
    /// Replaces the listener that `owner` had for `type`. `listener` takes a `const E&` or nothing.
    template <class E = Event, class F>
    void addEventListener(std::string_view type, const Object& owner, F listener) {
        _signals[std::string(type)].connect(owner, [listener = std::move(listener)](const Event& event) {
            if constexpr (std::is_invocable_v<F>)
                listener();
            else
                listener(dynamic_cast<const E&>(event));
        });
    }

    void removeEventListener(std::string_view type, const Object& owner) {
        _signals[std::string(type)].disconnect(owner);
    }

    void dispatchEvent(const Event& event) const {
        if (const auto found = _signals.find(event.type); found != _signals.end())
            found->second.notify(event);
    }

private:
    std::map<std::string, Signal<const Event&>> _signals;
};

} // namespace briscola
