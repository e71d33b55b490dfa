/*
 * Decides tricks, hands and games from the plays and scores passed in, without keeping any state.
 * A trick is settled by comparing each later card with the best so far, while hands and games
 * share one threshold check with different goals.
 */
#include "common/Rules.h"

namespace briscola {

namespace {

bool beats(const Card& card, const Card& best, Suit trump) {
    // With d3 as best and Coppe as trump, d1 wins by rank (10 over 9), c2 wins as a trump, and b1
    // loses.
    return card.suit == best.suit ? card.rank() > best.rank() : card.suit == trump;
}

std::optional<Team> firstToReach(int team1, int team2, int goal) {
    if (team1 >= goal)
        return 1;
    if (team2 >= goal)
        return 2;
    return std::nullopt;
}

} // namespace

Seat trickWinner(std::span<const Play> trick, Suit trump) {
    Play best = trick.front();
    for (const Play& play : trick.subspan(1)) {
        if (beats(play.card, best.card, trump))
            best = play;
    }
    return best.seat;
}

int trickPoints(std::span<const Play> trick) {
    int points = 0;
    for (const Play& play : trick)
        points += play.card.points();
    return points;
}

std::optional<Team> handWinner(int team1Points, int team2Points) {
    // The goal is 61 of 120 points, so both teams cannot reach it, and 60-60 gives nothing.
    return firstToReach(team1Points, team2Points, kHalfPoints + 1);
}

std::optional<Team> gameWinner(int team1Hands, int team2Hands, int winScore) {
    return firstToReach(team1Hands, team2Hands, winScore);
}

} // namespace briscola
