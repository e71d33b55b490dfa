/*
 * Links the app to the page around it: call sends requests out through the bridge, and listen has
 * the page's reports written into the shared settings. Without a bridge both do nothing.
 */
#include "Utils/HostingPage.h"

#include "Platform/Application.h"
#include "Utils/PubSettings.h"

namespace briscola::HostingPage {

namespace {

void onReport(const std::string& function, const std::vector<std::string>& arguments) {
    PubSettings& settings = pubSettings();
    const std::string argument = arguments.empty() ? "" : arguments.front();
    // Both reports mean that a video is ready and differ only in the flag they set. A report
    // without arguments stores an empty text, and one with an unknown name changes nothing.
    if (const bool promotion = function == "crossPromotionReady"; promotion || function == "videoReady") {
        settings.video_state = VideoState::Ready;
        settings.isUsingXPRM = promotion;
        settings.sp_uid = argument;
    } else if (function == "videoWatched") {
        // The server's word may have come first, and one video earns one reward.
        if (settings.video_state != VideoState::Rewarded)
            settings.video_state = VideoState::Watched;
    } else if (function == "noVideo") {
        settings.video_state = VideoState::NoVideo;
    } else if (function == "friendListLoaded") {
        settings.friendlist = argument;
    }
}

} // namespace

bool present() {
    return application().pageBridge != nullptr;
}

void call(const std::string& function, const std::vector<std::string>& arguments) {
    if (present())
        application().pageBridge->call(function, arguments);
}

void listen(const Object& owner) {
    if (present())
        application().pageBridge->called.connect(owner, onReport);
}

} // namespace briscola::HostingPage
