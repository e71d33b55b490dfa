#pragma once

#include "Events/Tabevents.h"
#include "Mobile/Viewer/Campionato/Entity/Campionato.h"
#include "Mobile/Viewer/Table/TableGeometry.h"
#include "Platform/Clock.h"
#include "Platform/Display/Sprite.h"
#include "common/Rules.h"

namespace briscola {

class ButtonOption;
class carta;
class Chat;
class EndScreen;
class FormWaitUsers;
class giocatoreSprMob;
class gioco;
class LightBox;
class soundman;
class sprCarteCompagnoMob;
class sprMostraInfoGameMob;
class sprVittoriaTavolinoMob;
class TableCards;
class TextField;

/// The table of one game. It builds its display into its owner's container and reports with `Tabevents`: NEW_MATCH at
/// every deal, and at the end EXIT_GAME_MOB or, in the championship, EXIT_GAME_CAMPIONATO.
///
///     waiting for players ─► deal ─► own turn ─► storing the move ─► trick pause ─► next trick, next hand or the end
///                              └───► waiting for the others ◄──┘
class BriscolaMob : public EventDispatcher {
public:
    /// Starts waiting for the players at once. The descriptor `describesSeat`.
    BriscolaMob(Sprite& parent, const Tabevents& descriptor, std::shared_ptr<Campionato> campionato = nullptr);
    ~BriscolaMob() override;

    /// Shows or hides the owner's container; the game goes on either way. No deck style means "N".
    void renderobject(bool show, const std::string& style = "");
    /// Takes the table off the screen and ends all that it runs. Every later call of anything does nothing.
    void destroy();
    void onStage_OrientationChange();
    /// The player asks to leave: freely before the table is full and after the game, otherwise after a question.
    void onexitgame();
    /// The app was in the background for too long.
    void tempoInattivitaSuperato();

private:
    using Phase = void (BriscolaMob::*)();

    static constexpr int kManualTicks = 10;
    static constexpr int kAutomaticTicks = 1;

    // Of relative seats.
    static constexpr bool isOpponent(int relative) { return relative % 2 == 1; }

    // Construction and teardown: BriscolaMob.cpp
    void _initGioco();
    void _stopAllTimer();
    bool _destroyed() const { return !sgioco; }
    bool _pairs() const { return _seats == 4; }
    int _relative(Seat seat) const { return relativeSeat(seat, _seat, _seats); }
    Tabevents _event(std::string_view type) const;

    // Layout: BriscolaMobLayout.cpp
    void _calcolaDimensioniCarta();
    void _mettiSfondo();
    void _mettiGiocatori();
    void _riposizionaGiocatoriSprite();
    void _mettiAttendiUser();
    void _chiudiAttendiUser();
    void _mettiBottoni();
    void _posizionaBottoni();
    void _mostraCarteCompagno();
    void _mettiCarteCompagno();
    void _posizionaVittoriaTavolino();
    void setupcartesultavolo();
    void onOrientationDelayed();

    // The info panel: BriscolaMobInfo.cpp
    /// Places the info button, and builds its panel anew with a new sound player.
    void _posizonaUltimaPresa();
    void _mettiSuoni();
    void _mettiEsciButton();
    void _enableExitButton(bool enable);
    void _mostraultimapresa();

    // The phases: BriscolaMobPhases.cpp
    /// Runs `phase` now and on every tick, until it hands over to another one or stops the timer.
    void _poll(Phase phase);
    void acquisisciinfogame();
    void ricostruiscistato();
    void verificagiocatoripronti();
    void _deal();
    void _announceDeal();
    void _startTrick();
    void tirocartacompleto();
    void verificamioturno();
    void _takeInMoves();
    void mostracartericevute();
    void _startTrickPause();
    void animazionigiocataterminata();
    void verificagiocataterminata();
    void _initGiocoNuovoMatch();
    void _refreshBadges();
    void _highlightOnly(int relative);

    // The own turn and automatic play: BriscolaMobTurn.cpp
    void _mettiTornaAGiocare();
    void _posizionaTornaAGiocare();
    void _startOwnTurn();
    void setupEvents(bool ownTurn);
    void onMouseClickCarta(carta& card);
    void _play(const Ptr<carta>& card);
    void _checkTimertiracarta();
    void settaControlloCom(bool automatic);
    void _tornaAGiocare() { settaControlloCom(false); }
    void _lanciaUpdateTimer();

    // Presence and forfeits: BriscolaMobPresence.cpp
    void _keepAlive();
    void _keepAliveComplete();
    void _watchOpponent(int relative, bool gone);
    void _vittoriaatavolino();
    void _vtCompleteEvent();
    void _resyncUsersEvent();
    void _mettiUtenteCambiato();
    /// Fits the player-change notice to the stage, and keeps it on top while it shows.
    void _posizionaUtenteCambiato();
    void _netIoError();

    // Leaving, and the end of the game: BriscolaMobEnding.cpp
    void _leaveFreely();
    void _askToAbandon(const std::string& question);
    void _confermaAbbandono();
    void _cancelAbbandono();
    void _endPlay();
    void _endGame(bool forfeit);
    void _mostraSprPartitaTerminata(bool forfeit);
    void _showStopBox(const std::string& message);
    bool _gloveAtStake() const;
    void _getMieiPunti(bool won) const;
    void uscitapulita();

    const Seat _seat;
    const int _seats;
    const int _gameType;
    const double _gameId;
    const std::string _dbUrl;
    const bool _isCampionato;
    const std::shared_ptr<Campionato> _campionato;
    const std::string pid;
    const std::string serveraddress;
    const Millis timerper;
    std::string tipomazzo;

    /// The controller of the current hand.
    Ptr<gioco> sgioco;
    int matchidx = 1;
    /// The table has been seen full: from now on, to leave is to abandon.
    bool primacartatirata = false;
    /// The game is over at this table, one way or another.
    bool _ended = false;
    /// The other players' cards in this trick.
    std::vector<Ptr<carta>> arrCarte;
    /// The card points of each finished hand.
    std::vector<int> punteggimatchesteammio;
    std::vector<int> punteggimatchesteamavv;

    Timer myTimer;
    Timer timeranimazionigiocataterminata;
    Timer timerKeepAlive;
    /// Runs exactly while the player may play a card.
    Timer timertiracarta;
    Timer _partnerHandTimer;
    Timer _leaveTimer;
    Timer _noticeTimer;

    /// The tick of a turn on which the timer plays the card.
    int numTimerTimout = kManualTicks;
    int countVolteTimerAutomatico = 0;
    bool countVolteTAutomaticoUpdato = false;
    /// The forfeit box was opened for the absence of that opponent.
    bool avv1abb = false;
    bool avv3abb = false;

    TableGeometry _geometry;
    /// The felt; the cards and what lies beside them; the badges and every dialog.
    Ptr<Sprite> _primoLev;
    Ptr<Sprite> _secondoLev;
    Ptr<Sprite> _terzoLev;
    Ptr<TableCards> _cards;
    /// By relative seat.
    std::vector<Ptr<giocatoreSprMob>> _badges;
    Ptr<TextField> _numCarte;
    /// The player-change notice: one label, shown for a moment at each change.
    Ptr<TextField> labelutentecambiato;
    Ptr<ButtonOption> _infoButton;
    Ptr<ButtonOption> _chatButton;
    Ptr<ButtonOption> _btnTornaAGiocare;
    Ptr<Sprite> _sfondoTornaAGiocare;

    std::unique_ptr<soundman> _sounds;
    Ptr<sprMostraInfoGameMob> _infoPanel;
    Ptr<ButtonOption> _soundOn;
    Ptr<ButtonOption> _soundOff;
    Ptr<ButtonOption> _exitb;

    // Each exists only while it is in use.
    Ptr<FormWaitUsers> _attendiUser;
    Ptr<sprCarteCompagnoMob> _carteCompagno;
    Ptr<sprVittoriaTavolinoMob> sprvitttav;
    Ptr<LightBox> sprConf;
    Ptr<LightBox> _sprInattivita;
    Ptr<EndScreen> sprterminata;
    Ptr<Chat> _chat;
    bool _isAttendiUserOpen = true;
    bool _vittTavRiposiziona = false;
};

} // namespace briscola
