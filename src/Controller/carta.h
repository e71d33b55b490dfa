#pragma once

#include "Platform/Display/Bitmap.h"
#include "Platform/Display/Sprite.h"
#include "common/Rules.h"

namespace briscola {

/// Card points are held in thirds.
inline constexpr int kThirdsPerPoint = 3;

/// One card: what the rules need to know of it, and its face or back at the table's card size.
class carta : public Sprite {
public:
    /// A blank card, which shows nothing until it gets a back.
    carta() = default;
    /// `style` is "N", "P" or "F". A style without pictures shows the Napoletane face.
    carta(Card card, const std::string& style, Seat owner);

    bool isbriscola = false;
    /// Played; of a place in the stock, drawn.
    bool usata = false;
    /// The digit; -1 for a blank card.
    int numero = -1;
    std::string seme;
    int semenumeric = 0;
    /// The card code.
    std::string nome;
    /// In thirds.
    double punteggio = 0;
    /// The rank.
    int valore = 0;
    /// The seat that holds or played the card.
    Seat giocatore = 0;
    /// The slot in a hand; -1 while it is in none.
    int posInMano = -1;
    std::string msg = "non parlo";
    int msgcode = 1;

    /// Of a card that is not blank.
    Card card() const { return {static_cast<Suit>(semenumeric), numero}; }

    /// Shows a back over whatever the card shows, in place of an earlier one.
    void setcartadorso(const std::string& style);
    /// Starts or stops telling `owner` of taps on this card.
    void setEvents(bool enable, const Object& owner, std::function<void(carta&)> onTapped = {});
    /// Shows the face at `height` and the back at the card height; neither is ever enlarged.
    void resizeCarta(double height);
    void sethighlightOrangeMob();
    void setnormalsizeMob();

    static double _getWCarta();
    static double _getHCarta();

private:
    /// A picture at its own size, and the bitmap that shows it.
    struct Side {
        Image original;
        Ptr<Bitmap> bitmap;

        void fit(double height) const;
    };

    Side showSide(const std::string& pictureName);

    Side _face;
    Side _back;
};

using Cards = std::vector<Ptr<carta>>;

} // namespace briscola
