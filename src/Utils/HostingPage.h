#pragma once

#include "Platform/Object.h"

#include <string>
#include <vector>

/// The web page around the app. A phone has none, and there all of this does nothing.
namespace briscola::HostingPage {

bool present();

/// Calls the page's script function of that name.
void call(const std::string& function, const std::vector<std::string>& arguments = {});

/// For as long as `owner` lives, records in PubSettings what the page reports:
///
///     videoReady(user id)   crossPromotionReady(user id)   videoWatched()   noVideo()   friendListLoaded(list)
void listen(const Object& owner);

} // namespace briscola::HostingPage
