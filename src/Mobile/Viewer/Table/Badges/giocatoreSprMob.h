#pragma once

#include "Mobile/Viewer/Table/Badges/giocatoreSpritePopup.h"
#include "Model/giocatore.h"
#include "Viewer/sprAnimazioneTimerTiracarta.h"

namespace briscola {

/// The badge of one seat: the player's picture in a frame that lights up on that player's turn. The own badge carries
/// the countdown bar; a tap on another player's picture opens a pop-up.
class giocatoreSprMob : public Sprite {
public:
    /// The size is taken from MobSettings. `beep` sounds the countdown bar's warnings; it is kept, and may be empty.
    giocatoreSprMob(bool own, const std::string& serverAddress, Callback beep = {}, bool campionato = false);

    const bool miospr;
    const int myw;
    const int myh;
    /// Of the player shown.
    std::string pid = "-1";
    std::string nome;

    void setInfo(const giocatore& player);
    void starthighlight();
    void stophighligth();
    bool highlighted() const { return _litFrame->visible(); }
    /// One tick of the turn timer.
    void animazionetimertiracarta() { _countdown->animazione(); }
    void setAbbandonato(bool away, bool leftAtOnce = false);
    void SetPunteggio(int handsWon);
    /// Shows from the next SetPunteggio on.
    void SetMatchPunteggio(int cardPoints) { _lastHandPoints = {cardPoints}; }
    void mettiGuanto();
    /// Builds the pop-up for the stage's size and the badge's place: to be called whenever the badge has been moved.
    void orientationChange();

private:
    void _mettiFoto();
    void _apriPopup();
    void _mostraPopup() { _popup->show(nome, _pointsText, _scoreText); }

    bool _campionato;
    std::string _placeholderUrl;
    std::string _pictureUrl = _placeholderUrl;
    std::string _pointsText;
    std::string _scoreText;
    /// Empty until a hand has ended.
    std::vector<int> _lastHandPoints;

    Ptr<Sprite> _litFrame;
    Ptr<ImageLoader> _picture;
    Ptr<sprAnimazioneTimerTiracarta> _countdown;
    Ptr<TextField> _awayLabel;
    Ptr<giocatoreSpritePopup> _popup;
};

} // namespace briscola
