#pragma once

#include "common/Card.h"

#include <chrono>
#include <optional>
#include <span>

namespace briscola {

/// 1 to the number of seats, which is 2 or 4.
using Seat = int;
/// 1 for seats 1 and 3, 2 for seats 2 and 4.
using Team = int;

inline constexpr int kHandSize = 3;
inline constexpr int kTeams = 2;
inline constexpr int kMaxSeats = 4;
/// At 2 vs 2, how many places after a seat its partner sits.
inline constexpr int kPartner = 2;
/// Half of the deck's card points: a team needs more than this to win a hand.
inline constexpr int kHalfPoints = 60;

/// The ladder points that a quick match is played for, and those of a seat that has paid a glove.
inline constexpr int kStake = 2;
inline constexpr int kGloveStake = 4;

/// A player who has been silent for longer than this is away: a waiting seat is freed, and a game can be claimed.
inline constexpr std::chrono::seconds kSilenceLimit(40);

struct Play {
    Seat seat = 0;
    Card card;

    bool operator==(const Play&) const = default;
};

constexpr int stakeOf(bool glove) {
    return glove ? kGloveStake : kStake;
}

/// Game type 1 is 1 vs 1, and 2 is 2 vs 2.
constexpr bool isGameType(int type) {
    return type == 1 || type == 2;
}

constexpr int gameType(int seats) {
    return seats / kTeams;
}

constexpr int seatsOf(int type) {
    return type * kTeams;
}

constexpr Team teamOf(Seat seat) {
    return (seat - 1) % kTeams + 1;
}

constexpr Team otherTeam(Team team) {
    return kTeams + 1 - team;
}

/// The seat `steps` places after `seat` in the order of play.
constexpr Seat seatAfter(Seat seat, int seats, int steps = 1) {
    return (seat - 1 + steps) % seats + 1;
}

/// How many places `seat` comes after `from`: 1 is the next player, 2 the partner at 2 vs 2.
constexpr int relativeSeat(Seat seat, Seat from, int seats) {
    return (seat - from + seats) % seats;
}

/// The deck position of the card that `seat` is dealt into `slot`.
constexpr int dealIndex(Seat seat, int slot) {
    return kHandSize * (seat - 1) + slot;
}

constexpr int stockSize(int seats) {
    return kDeckSize - kHandSize * seats;
}

/// Whether the trick that ends with the hand's `played`th card is followed by a draw.
constexpr bool drawFollows(int played, int seats) {
    return played <= stockSize(seats);
}

/// The deck position that `seat` draws after the trick that `taker` took with the hand's `played`th card.
constexpr int drawIndex(Seat seat, Seat taker, int played, int seats) {
    return (kHandSize - 1) * seats + played + relativeSeat(seat, taker, seats);
}

constexpr Suit trumpOf(const Deck& deck) {
    return deck.back().suit;
}

/// The seat that takes `trick`, which is not empty. Nobody has to follow suit, so a card of a third suit simply loses.
Seat trickWinner(std::span<const Play> trick, Suit trump);

int trickPoints(std::span<const Play> trick);

/// The team that won a played-out hand; nothing when it is drawn at 60-60.
std::optional<Team> handWinner(int team1Points, int team2Points);

/// The team that has won `winScore` hands; nothing while the game goes on.
std::optional<Team> gameWinner(int team1Hands, int team2Hands, int winScore);

} // namespace briscola
