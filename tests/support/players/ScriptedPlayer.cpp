/*
 * Plays matches by polling: each `step` compares the clock with four due times and sends the
 * requests whose time has come. Taking a seat starts the waiting phase, a dealt hand starts play,
 * and a finished hand leads back to waiting until a team has won the game. Moves are replayed on a
 * local hand, from which turns, tricks and winners are worked out. A player must be signed in
 * first, since a step without an id does nothing.
 */
#include "tests/support/players/ScriptedPlayer.h"

namespace briscola::players {

using namespace std::chrono_literals;

namespace {

/// In a keep-alive reply, the key of a seat's "has left" flag is its number plus this.
constexpr int kLeftKeyOffset = 3;

/// Whether `due` has come; if so, it moves on by `period`.
bool comesDue(ScriptedPlayer::Moment& due, ScriptedPlayer::Moment now, std::chrono::milliseconds period) {
    if (now < due)
        return false;
    // Counts from `now`, so missed periods are not made up for: due at 1000 ms, asked at 5000 with
    // a period of 1400, it is next due at 6400.
    due = now + period;
    return true;
}

} // namespace

// `_clock` is declared before `_onlineDue` and so is ready to be called here; the parameter has
// already been moved from.
ScriptedPlayer::ScriptedPlayer(Transport transport, server::Clock clock, Pace pace)
    : Client(std::move(transport)), _clock(std::move(clock)), _pace(pace), _onlineDue(_clock()) {}

bool ScriptedPlayer::quickMatch(int seats, int winScore, bool glove) {
    const Reply found = phone(seats == 2 ? "entra1v1" : "entra2v2", {{"PLAYERID", id()}, {"ws", winScore}});
    if (found.ok() && glove)
        phone("sottraiGuanto", {{"PLAYERID", id()}});
    // A nonzero "0" leads to the game in "1" at the seat in "3"; otherwise a new game is created
    // and its maker takes seat 1.
    if (found["0"] != 0)
        return sitDown(found["1"], found["3"].integer(), seats);
    const Reply created =
        base("sp", "CREATEGAME_1", {{"p1", id()}, {"gtype", found["5"]}, {"numplayer", seats}, {"ws", winScore}});
    return sitDown(created["@ID"], 1, seats);
}

bool ScriptedPlayer::championshipMatch() {
    const Value championship = base("sp", "getCampCurr", {{"PLAYERID", id()}})["ID"];
    const Variables entry{{"PLAYERID", id()}, {"CAMPID", championship}};
    base("sp", "entraCamp", entry);
    const Reply found = base("sp", "entra1v1campionato", entry);
    // Here the presence of "0" decides, not its value as in `quickMatch`.
    return found["0"].present() ? sitDown(found["1"], found["3"].integer(), 2, championship)
                                : sitDown(found["GAMEID"], 1, 2, championship);
}

bool ScriptedPlayer::sitDown(const Value& game, Seat seat, int seats, Value championship) {
    if (!game.present())
        return false;
    // A fresh table drops the hand, score and chat of the previous one and starts again at hand 1.
    // The failure count is kept.
    _table = {.id = game.integer(), .seat = seat, .seats = seats, .championship = std::move(championship)};
    _phase = Phase::Waiting;
    _ending = Ending::None;
    // Everything is due at once, so the first step after sitting down already asks for the hand.
    _gameDue = _keepAliveDue = _chatDue = _clock();
    return true;
}

void ScriptedPlayer::step() {
    // The due times stay as they are during silence, so each overdue request goes out once when
    // the player returns, not once per missed period.
    if (silent || id().empty())
        return;
    const Moment now = _clock();
    if (comesDue(_onlineDue, now, _pace.onlinePoll))
        counted(base("q", "getOnlinPl").ok());
    // Presence comes before chat and game: if it ends the game, `seated` turns false and the
    // checks below send nothing more.
    if (seated() && comesDue(_keepAliveDue, now, _pace.keepAlive))
        checkPresence();
    if (chatting() && comesDue(_chatDue, now, _pace.chatPoll))
        pollChat();
    if (seated() && comesDue(_gameDue, now, _pace.poll))
        advanceGame();
}

ScriptedPlayer::Moment ScriptedPlayer::nextDue() const {
    if (!seated())
        return _onlineDue;
    // `Moment::max()` takes the chat out of the minimum while there is none to poll.
    return std::min({_onlineDue, _keepAliveDue, _gameDue, chatting() ? _chatDue : Moment::max()});
}

Reply ScriptedPlayer::leave() {
    const Variables variables = aboutGame({{"PPOS", seat()}, {"PLAYER", id()}, {"CAMPID", _table.championship}});
    Reply reply = base("sp", _table.championship.present() ? "lasciagamecamp" : "leaveTable", variables);
    // An answer of 99 keeps the player at the table although the request itself succeeded.
    if (reply.ok() && reply["0"] != 99)
        _phase = Phase::Home;
    return reply;
}

Reply ScriptedPlayer::abandon() {
    // The forfeit is recorded before the request, so it stands whatever the server answers.
    end(Ending::LostByForfeit);
    return base("sp", _table.championship.present() ? "abbandonagamecamp" : "ABBANDONA",
                aboutGame({{"PLAYERPOS", seat()}}));
}

bool ScriptedPlayer::claim() {
    const Reply reply = reportGameOver({{"VTAV", 1}, {"POS", seat()}});
    // A refusal can arrive with a good status, so the text is checked too. A refused claim changes
    // no state here; `checkPresence` decides what follows.
    const bool accepted = reply.ok() && reply["0"] != "NOK";
    if (accepted)
        end(Ending::WonByForfeit);
    return accepted;
}

Reply ScriptedPlayer::say(std::string_view phrase) {
    return base("spl", "insertChatMsgGame", {{"gid", gameId()}, {"userId", id()}, {"chatmsg", phrase}});
}

Reply ScriptedPlayer::keepAlive() {
    // Holds for the first two tricks of the first hand: with four seats, until 8 cards have been
    // played.
    const bool early = handNumber() == 1 && cardsPlayed() < 2 * _table.seats;
    return base("sp", "KEEPALIVE",
                aboutGame({{"PLAYERID", id()}, {"PLAYERPOS", seat()}, {"SYNCUSER", early ? Value(1) : Value()}}));
}

Reply ScriptedPlayer::sendMove(const Card& card) {
    return base("spl", "INSERTMOVEGAME",
                aboutGame({{"PLAYERID", id()},
                           {"PLAYERTYPE", seat()},
                           {"MOVE", card.code()},
                           {"MOVEIDX", cardsPlayed() + 1},
                           {"MATCHIDX", handNumber()},
                           {"message", 1}}));
}

const server::Hand& ScriptedPlayer::hand() const {
    if (!_table.hand)
        throw std::logic_error("no hand has been dealt to this player");
    return *_table.hand;
}

bool ScriptedPlayer::myTurn() const {
    // The phase is tested first because `hand` throws when nothing has been dealt; `Playing` is
    // set only once a hand exists.
    return _phase == Phase::Playing && !hand().over() && hand().turn() == seat();
}

bool ScriptedPlayer::chatting() const {
    // The finished hand stays in place until the next deal, so chat goes on between hands.
    return seated() && _table.hand && _table.seats > 2;
}

Variables ScriptedPlayer::aboutGame(Variables variables) const {
    // Two seats give type 1, four give type 2.
    variables.set("GAMEID", gameId()).set("GAMETYPE", _table.seats / kTeams);
    return variables;
}

bool ScriptedPlayer::counted(bool succeeded) {
    _failures += succeeded ? 0 : 1;
    return succeeded;
}

void ScriptedPlayer::end(Ending ending) {
    _phase = Phase::Over;
    _ending = ending;
}

void ScriptedPlayer::advanceGame() {
    const int before = cardsPlayed();
    // One action per call. The last card of a hand only ends the trick; the hand is closed by a
    // later call, after the pause set below.
    if (_phase == Phase::Waiting)
        askForHand();
    else if (hand().over())
        finishHand();
    else if (!myTurn())
        pollMoves();
    else if (!stalling)
        playCard();

    // The count must have grown as well: with four seats, going from 7 to 8 ends a trick, but a
    // later poll that still finds 8 does not.
    const bool trickEnded = cardsPlayed() > before && cardsPlayed() % _table.seats == 0;
    // Replaces the due time that `step` has just set. At the default pace, a player who leads
    // after a trick waits 2000 + 1000 ms, and one whose turn comes within a trick 1000 ms.
    if (trickEnded || myTurn())
        _gameDue = _clock() + (trickEnded ? _pace.trickPause : 0ms) + (myTurn() ? _pace.thinking : 0ms);
}

void ScriptedPlayer::askForHand() {
    const Reply info = base("q", "getGRInfo", aboutGame({{"matchidx", handNumber() > 1 ? handNumber() : Value()}}));
    const auto deck = parseDeck(info["deck"].text());
    // A missing deck is no failure, only a bad status is; either way the phase stays `Waiting` and
    // the next poll asks again.
    if (!counted(info.ok()) || !deck)
        return;
    for (Seat other = 1; other <= _table.seats; ++other) {
        // An empty name means that the seat is still free, so play does not start yet.
        if (info["player" + std::to_string(other) + "name"].text().empty())
            return;
    }
    _table.hand.emplace(*deck, _table.seats, info["dealer"].integer());
    _table.winScore = info["winscore"].integer();
    // The server's score replaces the one counted in `finishHand`.
    _table.score = {info["score1"].integer(), info["score2"].integer()};
    _phase = Phase::Playing;
    if (handNumber() == 1)
        _keepAliveDue = _clock();
}

void ScriptedPlayer::playCard() {
    const Card card = chooseCard(hand());
    const Value verdict = sendMove(card)["-1"];
    // A duplicate means that the server already has this move, for instance because an earlier
    // reply was lost, so play moves on. After any other refusal the local hand is unchanged and a
    // later step tries again.
    if (counted(verdict == 0 || verdict == "Duplicate entry"))
        takeNote({seat(), card});
}

void ScriptedPlayer::pollMoves() {
    const Reply reply =
        base("ql", "getplayermove",
             aboutGame({{"MATCHIDX", handNumber()}, {"MOVEIDX", cardsPlayed()}, {"maxmosse", cardsPlayed() + 1}}));
    counted(reply.ok());
    // A row that does not parse becomes an empty play and still has to pass the check in
    // `takeNote`.
    for (const auto& row : reply.rows())
        takeNote(server::Hand::parseMove(row.front()).value_or(Play{}));
}

void ScriptedPlayer::takeNote(const Play& play) {
    if (!_table.hand || !_table.hand->play(play))
        throw std::logic_error("the server let an impossible move through");
}

void ScriptedPlayer::finishHand() {
    // A drawn hand has no winner and adds to neither score; team 1 is at index 0.
    if (const auto team = hand().winner())
        ++_table.score.at(*team - 1);
    if (const auto winner = gameWinner(score()[0], score()[1], _table.winScore)) {
        end(*winner == teamOf(seat()) ? Ending::Won : Ending::Lost);
        // Compares a seat with a team number, so of two winning partners only the one whose seat
        // equals the team reports.
        if (sendsReports && seat() == *winner)
            counted(reportGameOver({}).ok());
        return;
    }
    if (sendsReports && hand().turn() == seat())
        counted(base("sp", "UPDATEGAMEMATCH", aboutGame({{"MATCHIDX", handNumber()}})).ok());
    // Comes after the report, which must carry the number of the hand just finished.
    ++_table.handNumber;
    _phase = Phase::Waiting;
}

Reply ScriptedPlayer::reportGameOver(Variables variables) {
    const bool championship = _table.championship.present();
    variables.set(championship ? "PWIN" : "p1", id()).set("CAMPID", _table.championship);
    return base("sp", championship ? "GAMEOVERCAMP" : "GAMEOVER", aboutGame(std::move(variables)));
}

void ScriptedPlayer::checkPresence() {
    const Reply reply = keepAlive();
    counted(reply.ok());
    // The player's own forfeit is checked first, so that no win is claimed in a game already lost.
    if (reply["-4"].flag()) {
        end(Ending::LostByForfeit);
        return;
    }
    for (Seat other = 1; other <= _table.seats; ++other) {
        // A partner who leaves gives no win. For seat 2 the flag is under key 5.
        if (teamOf(other) != teamOf(seat()) && reply.variables[other + kLeftKeyOffset].flag()) {
            // A refused claim ends the game as well, so it is not repeated with every keep-alive.
            end(claim() ? Ending::WonByForfeit : Ending::ClaimRefused);
            return;
        }
    }
}

void ScriptedPlayer::pollChat() {
    const Reply reply =
        base("ql", "getChatGame", {{"pid", id()}, {"gid", gameId()}, {"LastReadMsgId", _table.lastMessage}});
    counted(reply.ok());
    for (const auto& row : reply.rows()) {
        _table.chat.push_back({.sender = row.at(2), .phrase = row.at(1)});
        // Moves on with each row, so the next poll names the last line read. A row needs four
        // fields, or `at` throws.
        _table.lastMessage = row.at(3);
    }
}

} // namespace briscola::players
