/*
 * Starts a video or the cross-promotion and then waits on a timer for proof that the reward is
 * earned. Each tick looks at the video state that the page sets, and at intervals the server is
 * asked as well; both routes end in giveReward. The video state in pubSettings is shared beyond
 * this box and keeps one video from being rewarded twice.
 */
#include "Viewer/Shop/sprVideoReward.h"

#include "Utils/PubSettings.h"

namespace briscola {

namespace {

// A poll falls on every fifth counted tick, 15 seconds apart, and 220 ticks make 11 minutes with
// at most 44 polls. Waiting for replies lengthens this, since those ticks are not counted.
constexpr Millis kTick{3000};
constexpr int kTicksPerPoll = 5;
constexpr int kMaxTicks = 220;
/// What the server files a watched video under.
constexpr int kVideoAction = 1;

constexpr double kTextHeight = 300;
constexpr int kFontSize = 26;
constexpr double kActionTop = 406;

constexpr const char* kDefaultInfo = "Guarda un breve video promozionale per ottenere la ricompensa. ";
constexpr const char* kDefaultReward = "Complimenti, hai ricevuto la tua ricompensa";
constexpr const char* kNoVideo = "Sfortunatamente adesso non ci sono video promozionali disponibili, riprova in un "
                                 "secondo momento, oppure prova a ricaricare la pagina web";
constexpr const char* kGaveUp = "Siamo spiacenti, ma non è stato possibile assegnare la ricompensa, probabilmente non "
                                "hai guardato il video fino alla fine. Riprova in un secondo momento";

/// The colour of the page's button is not ours to promise.
std::string withoutButtonColor(std::string text) {
    constexpr std::string_view color = "giallo";
    // Cuts out the first occurrence; a text without the word comes back unchanged.
    if (const auto at = text.find(color); at != std::string::npos)
        text.erase(at, color.size());
    return text;
}

void notificaxprm() {
    ServerRequest::procedure("xprm").with("fbid", pubSettings().pid).sendAndForget();
}

} // namespace

sprVideoReward::sprVideoReward(Callback onReward, std::string infoText, std::string rewardText)
    : _onReward(std::move(onReward)), _rewardText(rewardText.empty() ? kDefaultReward : std::move(rewardText)),
      _text(addText(kTextHeight, kFontSize)) {
    // Without a ready video the box has just this text and the close button, so start() cannot be
    // reached.
    if (pubSettings().video_state != VideoState::Ready) {
        _text->setHtmlText(kNoVideo);
        return;
    }
    const std::string info = withoutButtonColor(std::move(infoText));
    // Tested after the colour is removed, so a text made up of that word alone also falls back to
    // the default.
    _text->setHtmlText(info.empty() ? kDefaultInfo : info);

    const auto action = addButton(pubSettings().isUsingXPRM ? "Vai all'applicazione!" : "Guarda il Video",
                                  Button::Emphasis::Primary, kActionTop);
    action->onTap(*this, [this, action = action.get()] {
        // Disabled at the first tap, so the video and the timer are not started a second time.
        action->setEnabled(false);
        start();
    });
}

// Stops the ticks but not a poll that is already out: sendAndStay keeps the box alive, and a
// positive reply still gives the reward.
void sprVideoReward::close() {
    _ticks = 0;
    _timer.stop();
    ShopPanel::close();
}

void sprVideoReward::start() {
    if (pubSettings().isUsingXPRM) {
        PubSettings::navigateAbsTourl(PubSettings::XPRM_url + "&user_id=" + PubSettings::nomeGioco + "_" +
                                      urlEncode(pubSettings().sp_uid));
    } else {
        PubSettings::SP_Show_Video();
    }
    _timer.start(kTick, [this] { onTick(); });
}

void sprVideoReward::onTick() {
    const VideoState state = pubSettings().video_state;
    // Checked before _pollOutstanding, so the page's word counts at once even while the server has
    // yet to answer.
    if (state == VideoState::Watched) {
        giveReward();
        return;
    }
    if (state == VideoState::Rewarded || _pollOutstanding)
        return;

    // Tick 220 still polls; the next counted tick gives up.
    if (++_ticks > kMaxTicks) {
        _timer.stop();
        _text->setHtmlText(kGaveUp);
    } else if (_ticks % kTicksPerPoll == 0) {
        poll();
    }
}

void sprVideoReward::poll() {
    _pollOutstanding = true;
    auto request = ServerRequest::query("getuseraction");
    request.with("userid", pubSettings().sp_uid).with("actiontype", kVideoAction);
    sendAndStay(request, [this](const Reply& reply) {
        _pollOutstanding = false;
        if (reply["count"].real() > 0)
            giveReward();
    });
}

void sprVideoReward::giveReward() {
    // The page and a late poll reply may both get here. The first flag stops a second run in this
    // box; the exchange below skips the callback if the video was already rewarded elsewhere,
    // though the text is still shown.
    if (std::exchange(_rewarded, true))
        return;
    if (std::exchange(pubSettings().video_state, VideoState::Rewarded) != VideoState::Rewarded)
        _onReward();
    _timer.stop();
    _text->setHtmlText(_rewardText);
    if (pubSettings().isUsingXPRM)
        notificaxprm();
}

} // namespace briscola
