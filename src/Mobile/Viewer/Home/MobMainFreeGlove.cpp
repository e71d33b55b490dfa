/*
 * Offers a free glove for watching a video. A ready video makes the glove button blink and open a
 * box; confirming that box plays the video, and the reward comes back through onVideoReward. One
 * box serves for offer, thanks and refusal, and _guantoBoxConfermaStatus says what its
 * confirmation does.
 */
#include "Mobile/Viewer/Home/MobMain.h"

#include "Media/Img_Man.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/Viewer/Home/PlayerBar.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"

namespace briscola {

// A false is ignored, so an offer once made stands until _watchVideo finds nothing to play.
void MobMain::onVideoReady(bool ready) {
    if (!ready)
        return;
    _isVideoDisponibile = true;
    _playerBar->gloveButton().startLampeggio();
    _playerBar->gloveButton().onTap(*this, [this] { _offerFreeGlove(); });
}

void MobMain::onVideoReward() {
    // Without this, confirming the thanks would start another video.
    _guantoBoxConfermaStatus = GloveBoxYes::Close;
    _lgboxGlove->updateInfo(true, false, Img_Man::get_boxe_glove(false), "OK!", MobLocalization::L_COMPLIMENTI_REWARD);
    _lgboxGlove->show();

    PubSettings& player = pubSettings();
    ServerRequest::procedure("ACQUISTAGUANTI")
        .with("PID", player.pid)
        .with("CREDITI", 0)
        .with("NUMGUANTI", 1)
        .with("PLAYERID", player.pid)
        .sendAndForget();
    // Raised here without waiting for the server, which is told in a request whose reply is not
    // read.
    ++player.numgloves;
}

void MobMain::_mettiGloveBox() {
    _lgboxGlove = _stage.add<LightBox>(true, true, nullptr, "", MobLocalization::L_OTTIENI_GRATIS_GUANTO);
    _lgboxGlove->cancelled.connect(*this, [this] { _lgboxGlove->hide(); });
    _lgboxGlove->confirmed.connect(*this, [this] {
        _lgboxGlove->hide();
        if (_guantoBoxConfermaStatus == GloveBoxYes::Watch)
            _watchVideo();
    });
}

void MobMain::_offerFreeGlove() {
    _guantoBoxConfermaStatus = GloveBoxYes::Watch;
    _lgboxGlove->updateInfo(true, true, nullptr, "", MobLocalization::L_OTTIENI_GRATIS_GUANTO);
    _lgboxGlove->show();
}

void MobMain::_watchVideo() {
    if (_vdMan && _vdMan->isInitComplete() && _vdMan->isAdAavailable()) {
        _vdMan->showVideo();
        return;
    }
    _lgboxGlove->updateInfo(false, true, nullptr, "", MobLocalization::L_NON_CI_SONO_VIDEO, "OK");
    _lgboxGlove->show();
    // Withdraws the offer's signs; the next onVideoReady(true) starts the blinking again.
    _playerBar->gloveButton().stopLampeggio();
    _isVideoDisponibile = false;
}

} // namespace briscola
