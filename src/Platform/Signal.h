#pragma once

#include "Platform/Object.h"

#include <type_traits>
#include <vector>

namespace briscola {

/// A list of listeners, at most one for each owner.
template <class... Arguments>
class Signal {
public:
    /// Replaces the listener that `owner` had. `listener` takes either all the arguments or none.
    template <class F>
    void connect(const Object& owner, F listener) {
        disconnect(owner);
        auto slot = std::make_shared<Slot>(Slot{&owner, owner.lifetime(), {}});
        if constexpr (std::is_invocable_v<F&, Arguments...>)
            slot->listener = std::move(listener);
        else
            slot->listener = [listener = std::move(listener)](Arguments...) mutable { listener(); };
        _slots.push_back(std::move(slot));
    }

    void disconnect(const Object& owner) {
        for (const auto& slot : _slots) {
            if (slot->owner == &owner)
                slot->lifetime = {};
        }
        std::erase_if(_slots, [](const auto& slot) { return !slot->lifetime.alive(); });
    }

    /// Calls the listeners in the order of connection. One that is disconnected meanwhile is not called.
    void notify(Arguments... arguments) const {
        for (const auto& slot : std::vector(_slots)) {
            if (slot->lifetime.alive())
                slot->listener(arguments...);
        }
    }

private:
    struct Slot {
        const Object* owner;
        Lifetime lifetime;
        std::function<void(Arguments...)> listener;
    };

    std::vector<std::shared_ptr<Slot>> _slots;
};

} // namespace briscola
