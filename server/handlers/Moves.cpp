#include "server/handlers/Handlers.h"

#include "server/handlers/Replies.h"

namespace briscola::server {

namespace {

/// Drawn hands make a game longer, but never this long.
constexpr int kMaxHandNumber = 1000;
/// No table allows partner signals, so every move carries the code for none.
constexpr std::string_view kNoSignal = "1";

Variables moveVerdict(Value verdict) {
    return {{"-1", std::move(verdict)}};
}

} // namespace

Variables describeHand(Call& call) {
    const int number = call.arguments["matchidx"].present() ? call.arguments.integer("matchidx", 1, kMaxHandNumber) : 1;
    const Table table = Table::named(call);
    const auto hand = findHand(call.sql, table.game().id, number);
    if (!hand)
        return {{"-1", 0}};

    // A glove raises the stake of its own seat only, and the app knows its own glove: `winpoints` never shows one.
    Variables reply{{"matchidx", hand->number},
                    {"deck", hand->deck},
                    {"dealer", hand->leader},
                    {"numteam", kTeams},
                    {"score1", hand->score[0]},
                    {"score2", hand->score[1]},
                    {"winscore", table.game().terms.winScore},
                    {"winpoints", kStake},
                    {"canbuong", 0},
                    {"canspeak", 0},
                    {"callout", 0}};
    describeSeats(reply, call, table, "player");
    return reply;
}

Variables playCard(Call& call) {
    const int number = call.arguments.integer("MATCHIDX", 1, kMaxHandNumber);
    const int index = call.arguments.integer("MOVEIDX", 1, kDeckSize);
    const auto card = parseCard(call.arguments.text("MOVE"));
    if (!card)
        throw Refusal(status::kMalformed, "MOVE is not a card");
    Table table = Table::atSeat(call, "PLAYERTYPE", number);
    const Game& game = table.game();
    const auto stored = table.storedHand(number);
    if (!stored)
        return moveVerdict("That hand has not been dealt");

    Hand hand = replayed(*stored, game.terms.seats);
    const Play play{table.mine().seat, *card};
    if (index <= hand.played() && hand.plays().at(index - 1) == play)
        return moveVerdict("Duplicate entry");
    if (game.state != GameState::Playing)
        return moveVerdict("The game is not in play");
    if (index != hand.played() + 1 || hand.turn() != play.seat)
        return moveVerdict("It is not your turn");
    if (!hand.play(play))
        return moveVerdict("You do not hold that card");

    updateMoves(call.sql, game.id, number, hand.record());
    table.markMoved();
    if (hand.over())
        table.finishHand(hand, stored->leader);
    return moveVerdict(0);
}

Variables pollMoves(Call& call) {
    const int number = call.arguments.integer("MATCHIDX", 1, kMaxHandNumber);
    const int known = call.arguments.integer("MOVEIDX", 0, kDeckSize);
    const auto record = findMoves(call.sql, call.arguments.gameId("GAMEID"), number, call.caller);
    if (!record)
        throw notYourGame();

    // The app takes all that it gets for one trick, so a slow poller must not see the next trick's lead.
    const int endOfTrick = (known / record->seats + 1) * record->seats;
    const int end = std::min(endOfTrick, static_cast<int>(record->moves.size() / Hand::kMoveSize));
    Variables reply;
    for (int index = known; index < end; ++index)
        addRow(reply, {record->moves.substr(index * Hand::kMoveSize, Hand::kMoveSize).append(kNoSignal)});
    if (reply.empty())
        reply.set("-2", 0);
    return reply;
}

} // namespace briscola::server
