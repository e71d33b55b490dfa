/*
 * Keeps one listener for each of the seven event codes and calls it synchronously when an event is
 * dispatched. The codes are fixed when the map is built; registering only fills a slot.
 */
#include "Mobile/MobUtils/Ads/AdProvider.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Runtime.h"

namespace briscola::AdProvider {

namespace {

struct Listeners {
    std::map<std::string_view, Listener> byCode{
        {FAILED_TO_RECEIVE_AD, {}}, {SCREEN_PRESENTED, {}},      {SCREEN_DISMISSED, {}}, {RECEIVED_AD, {}},
        {LEAVE_APPLICATION, {}},    {FAILED_TO_RECEIVE_INT, {}}, {RECEIVED_INT, {}}};
};

/// None for a text that is no event code.
Listener* listenerOf(std::string_view code) {
    // Uses `find`, not `[]`, so that an unknown code adds no entry.
    auto& listeners = perRun<Listeners>().byCode;
    const auto found = listeners.find(code);
    return found == listeners.end() ? nullptr : &found->second;
}

} // namespace

void addEventListener(std::string_view code, Listener listener) {
    if (Listener* slot = listenerOf(code))
        *slot = std::move(listener);
}

void dispatch(const AdProviderEvent& event) {
    // A known code has an empty listener until one is registered, and calling an empty
    // `std::function` would throw.
    if (const Listener* listener = listenerOf(event.type); listener && *listener)
        (*listener)(event);
}

bool isSupported() {
    return mobSettings().isPhone();
}

void hideAd() {
    // The defaults of the other fields make this a banner event with an empty rectangle.
    dispatch({.type = RECEIVED_AD});
}

} // namespace briscola::AdProvider
