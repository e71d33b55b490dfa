/*
 * Converts cards and whole decks to and from their text codes, and looks up what a card is worth
 * by its digit. A deck's code is its cards' codes in a row, so parseDeck cuts the text into pairs
 * and leaves each pair to parseCard. Both parsers return nothing for bad input rather than a
 * partial result.
 */
#include "common/Card.h"

#include <algorithm>

namespace briscola {

namespace {

// Indexed by digit: the Ace, digit 1, gets rank 10, the Three 9 and the King, digit 0, 8.
constexpr std::array kRankByDigit{8, 10, 1, 9, 2, 3, 4, 5, 6, 7};
constexpr std::array kPointsByDigit{4, 11, 0, 10, 0, 0, 0, 0, 2, 3};
constexpr std::size_t kCodeLength = 2;

} // namespace

std::string Card::code() const {
    return {static_cast<char>(suit), static_cast<char>('0' + digit)};
}

int Card::rank() const {
    return kRankByDigit.at(digit);
}

int Card::points() const {
    return kPointsByDigit.at(digit);
}

std::optional<Card> parseCard(std::string_view code) {
    if (code.size() != kCodeLength || code[1] < '0' || code[1] > '9')
        return std::nullopt;
    const auto suit = static_cast<Suit>(code[0]);
    if (std::ranges::find(kSuits, suit) == kSuits.end())
        return std::nullopt;
    return Card{suit, code[1] - '0'};
}

Deck orderedDeck() {
    Deck deck;
    // For example, i = 27 gives kSuits[2], Coppe, and digit 7.
    for (int i = 0; i < kDeckSize; ++i)
        deck[i] = {kSuits[i / 10], i % 10};
    return deck;
}

std::string deckCode(const Deck& deck) {
    std::string code;
    for (const Card& card : deck)
        code += card.code();
    return code;
}

std::optional<Deck> parseDeck(std::string_view code) {
    if (code.size() != kCodeLength * kDeckSize)
        return std::nullopt;
    Deck deck;
    for (int i = 0; i < kDeckSize; ++i) {
        const auto card = parseCard(code.substr(kCodeLength * i, kCodeLength));
        // Only the i cards stored so far are searched. The rest of the deck still holds default
        // cards, which equal "s0" and would make the real one look like a duplicate.
        if (!card || std::count(deck.begin(), deck.begin() + i, *card) > 0)
            return std::nullopt;
        deck[i] = *card;
    }
    return deck;
}

} // namespace briscola
