#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace briscola {

/// Each suit's value is its letter in a card code.
enum class Suit : char { Spade = 's', Denari = 'd', Coppe = 'c', Bastoni = 'b' };

inline constexpr std::array kSuits{Suit::Spade, Suit::Denari, Suit::Coppe, Suit::Bastoni};

struct Card {
    Suit suit = Suit::Spade;
    int digit = 0; ///< 1 is the Ace, 8 the Jack, 9 the Horse and 0 the King.

    /// Suit letter and digit, such as "d7".
    std::string code() const;
    /// 1 (the Two) to 10 (the Ace). Of two cards of one suit, the higher rank wins.
    int rank() const;
    /// Card points; the deck holds 120.
    int points() const;

    bool operator==(const Card&) const = default;
};

/// Nothing unless `code` is exactly a suit letter and a digit.
std::optional<Card> parseCard(std::string_view code);

inline constexpr int kDeckSize = 40;

/// In the order of dealing and drawing. The last card lies face up and names the trump suit.
using Deck = std::array<Card, kDeckSize>;

/// Suit by suit, digits 0 to 9.
Deck orderedDeck();

/// The 80-character form in which a deck travels.
std::string deckCode(const Deck& deck);

/// Nothing unless `code` holds the 40 distinct cards.
std::optional<Deck> parseDeck(std::string_view code);

} // namespace briscola
