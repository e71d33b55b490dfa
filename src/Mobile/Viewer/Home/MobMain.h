#pragma once

#include "Mobile/Enum/E_VAR_WS.h"
#include "Mobile/MobUtils/Ads/VideoMan.h"
#include "Mobile/Viewer/Campionato/CampionatoOwner.h"
#include "Mobile/Viewer/Home/HomeLayout.h"
#include "Mobile/Viewer/LightBox.h"
#include "Platform/Clock.h"

namespace briscola {

class AdMan;
class Bitmap;
class CampionatoClassifica;
class FormCampionato;
class FormGameOptions;
class PlayerBar;
class StoreManager;
class formCreateGameMob;
class mainsitoMob;
struct Campionato;
struct Reply;
struct Tabevents;

/// The home screen and the hub of all that opens from it. It puts two layers and two dialogs onto the stage. Its
/// controls are off while something covers it, and whoever closes that turns them on again.
class MobMain : public Object, public CampionatoOwner {
public:
    MobMain(Sprite& stage, Ptr<AdMan> adMan);

    /// The host of the quick-match table and the ladders.
    Ptr<mainsitoMob> mymainsitoMob;
    /// A rewarded video can be shown.
    bool _isVideoDisponibile = false;

    /// Lays out this screen, and those that it owns, half a second later.
    void OrientationChange();
    /// A fresh user record has been applied.
    void refreshInfo();
    /// A guest's sign-in with an account has ended. `msg` is HTML.
    void updateLogin(bool success, const std::string& msg = "");
    /// Turning the controls on also makes a new hidden create-game form. Turning them off means that the player is
    /// going somewhere, so a championship that was asked for earlier no longer opens.
    void abilitaControlli(bool abilita);
    /// Counts the exit from a game, and calls back once any interstitial is over. Pass `callback` through `guarded`.
    void checkIntersitialAvail(std::function<void(bool shown)> callback) override;
    void ExitLadder();

    // The quick match: MobMainQuickMatch.cpp.
    void giocaSubito(int tipopartita, E_VAR_WS punteggio, bool guantoGiocato);
    void chiudiFormOpzioniGame(bool showVideo);
    /// Shows the HTML `msg` in a box whose "ok" turns the controls on.
    void showErrorCreationGame(const std::string& msg);
    void clearForTable() override;
    void _chiediAbbandonoGame();
    void tempoInattivitaSuperato();

    // The ways back from the championship's screens: MobMainCampionato.cpp.
    void chiudiFormCampionato() override;
    void chiudiClassificaCampionato() override;
    void _chiudiFormDettCampionato();
    void chiediAbbandonoGameCamp();
    void chiudiCampionatoLadderRun();
    void chiudiCampionatoHistory();

    // What the video manager reports: MobMainFreeGlove.cpp.
    void onVideoReady(bool ready);
    void onVideoReward();

private:
    enum class GloveBoxYes { Close, Watch };

    // MobMain.cpp
    void _mettiDialoghi();
    void _setupAds();
    void _onClassificaClick();
    void _showNewLogin();
    void _showGdpr();
    void _acceptGdpr();
    void _getGiocatoriOnline();
    void _onExitGame();
    /// The screen number is the home screen's again, and its controls are on.
    void _backHome();
    void _showNetworkError();
    /// For a request that leaves nothing else to wait for: the error box, and the controls on.
    void _onIoError();

    // MobMainLayout.cpp
    HomeLayout _layout() const;
    void _mettiSchermata();
    /// A button, with its picture as it comes and the share of the button's height that the picture fills.
    struct HomeButton {
        Ptr<ButtonOption> button;
        Ptr<Bitmap> picture;
        double pictureShare;
    };

    HomeButton _mettiBottone(const std::string& label, const Ptr<Bitmap>& picture, double pictureShare, Callback onTap);
    void _posizionaSchermata();
    void _relayout();

    // MobMainQuickMatch.cpp
    void _showFormOpzioniGame(int tipopartita);
    void _hideFormOpzioniGame();
    bool _awaitsSeat() const;
    void _rebuildFormCreateGame();
    void _onEntraReply(const Reply& reply);
    static void _spendGlove();

    // MobMainCampionato.cpp
    void _onCampionatoClick();
    void _onCampCurr(const Reply& reply);
    void _apriCampionato(std::shared_ptr<Campionato> campionato);
    void _apriClassificaFinale(std::shared_ptr<Campionato> campionato);
    void _relayoutCampionato();

    // MobMainFreeGlove.cpp
    void _mettiGloveBox();
    void _offerFreeGlove();
    void _watchVideo();

    Sprite& _stage;
    Ptr<AdMan> _adMan;
    std::optional<VideoMan> _vdMan;
    Ptr<StoreManager> storeMan;
    Timer _timerGiocatoriOnline;

    Ptr<Sprite> _primoLev;
    Ptr<Sprite> _secondoLev;
    PictureSides _pictureSides;
    Ptr<Bitmap> _background;
    Ptr<Sprite> _titleBar;
    Ptr<Sprite> _backdrop;
    Ptr<PlayerBar> _playerBar;
    /// From the top.
    std::vector<HomeButton> _buttons;

    Ptr<LightBox> _errorLev;
    Ptr<LightBox> _lgboxGlove;
    GloveBoxYes _guantoBoxConfermaStatus = GloveBoxYes::Close;
    // These three are built when they are first needed.
    Ptr<LightBox> _sprGdpr;
    Ptr<LightBox> lbNewLogin;
    Ptr<LightBox> _lightBoxError;

    Ptr<FormGameOptions> _formGameOption;
    /// Of the quick match being asked for.
    E_VAR_WS _punteggioPartita;
    bool _entraPending = false;
    Ptr<Sprite> _sprCreateGame;
    Ptr<formCreateGameMob> frmCreateGame;
    /// Kept because it had a reply still to read when it was replaced.
    Ptr<formCreateGameMob> _replacedForm;

    /// Owns the reply that opens the championship.
    Object _campionatoRequest;
    Ptr<LightBox> _sprAttesaGetCamp;
    Ptr<FormCampionato> _formCampionato;
    Ptr<CampionatoClassifica> _formClassificaCampionato;
};

} // namespace briscola
