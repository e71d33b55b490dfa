/*
 * Exchanges cards and scores with the server by polling over one channel. A caller repeats the
 * same call until it succeeds: one round sends the request, a later one takes in the answer.
 * `richiestainoltrata` and `eventocompleto` say how far the current request has come, and all
 * requests on the channel share them, so only one kind may be under way at a time. Own cards and
 * received ones both go into `cartegiocata` and advance `moveidx`, which numbers the next
 * exchange.
 */
#include "Controller/gioco.h"

namespace briscola {

namespace {

constexpr Millis kMoveCheckPeriod{500};

/// Whether a game can have counted that many hands. The next one is added to it.
bool isCount(int hands) {
    constexpr int kMostHands = 1000;
    return hands >= 0 && hands <= kMostHands;
}

// A "Duplicate entry" counts as success because a move is sent again when its answer got lost, and
// the first try may have stored it. The test for an empty status keeps a missing one from passing
// as zero.
bool isStored(const Reply& reply) {
    const std::string status = reply[-1].text();
    return (!status.empty() && reply[-1].real() == 0) || status.find("Duplicate entry") != std::string::npos;
}

// `takeMove` goes by length, so a tab in front of a four-character move would make it five long
// and have it refused.
std::string withoutFirstTab(std::string text) {
    if (const auto tab = text.find('\t'); tab != std::string::npos)
        text.erase(tab, 1);
    return text;
}

} // namespace

void gioco::sendOnMainChannel(const ServerRequest& request, std::function<void(const Reply&)> read) {
    richiestainoltrata = true;
    eventocompleto = false;
    _mainChannel.endCallbacks();
    // The reader runs on a failed reply too and must cope with one. Completion is set after it, so
    // a poll that sees the flag also sees what was read, and a failure frees the channel for
    // another try.
    request.send(_mainChannel, [this, read = std::move(read)](const Reply& reply) {
        if (reply.ioError())
            servererror = reply.error;
        read(reply);
        eventocompleto = true;
    });
}

// True once per answer. It clears both flags, so the next poll is free to send again.
bool gioco::takeInAnswer() {
    if (!eventocompleto)
        return false;
    eventocompleto = richiestainoltrata = false;
    return true;
}

bool gioco::acquisisciinfogame() {
    IntRef unused;
    return getgiocatoripronti(unused);
}

bool gioco::getgiocatoripronti(IntRef& dealerOut) {
    if (takeInAnswer()) {
        richiestagiocatoripronticompl = true;
        if (partitacompleta)
            dealerOut.val = dealer;
        return partitacompleta;
    }
    if (!richiestainoltrata) {
        // Cleared before asking, because `readGameInfo` returns early on an unusable answer and an
        // old true would then pass for a full table.
        partitacompleta = false;
        sendOnMainChannel(
            inGame(ServerRequest::query("getGRInfo")).with("matchidx", matchidx == 1 ? Value() : matchidx),
            [this](const Reply& reply) { readGameInfo(reply); });
    }
    return false;
}

void gioco::readGameInfo(const Reply& reply) {
    const auto deck = parseDeck(reply["deck"].text());
    const Seat leader = reply["dealer"].integer();
    const int hand = reply["matchidx"].integer(matchidx);
    const int winScore = reply["winscore"].integer();
    // Everything is checked before the first field is written, so a bad answer leaves the previous
    // hand's data whole. The -1 given for a missing score makes `isCount` fail.
    const bool dealt = reply[-1] != "0" && deck && leader >= 1 && leader <= numgiocatori && hand >= 1 && isCount(hand);
    const bool scored = reply["numteam"].integer() == kTeams && isCount(reply["score1"].integer(-1)) &&
                        isCount(reply["score2"].integer(-1)) && winScore >= 1;
    if (!dealt || !scored)
        return;

    dealer = leader;
    numteam = kTeams;
    canbuong = reply["canbuong"].real() == 1;
    canspeak = reply["canspeak"].real() == 1;
    cancallout = reply["callout"].real() == 1;
    mazzopartita = std::make_shared<mazzo>(*deck, miaposizione, numgiocatori, tipomazzo);
    semebriscola = mazzopartita->myMazzo.back()->seme;
    matchidx = hand;
    presegiocatori = {carteprese(1), carteprese(2)};
    setHandsWon(1, reply["score1"].integer());
    setHandsWon(2, reply["score2"].integer());
    punteggiovittoriapartita = winScore;
    valorepartita = reply["winpoints"].integer();

    // A seat without a name in the answer keeps what it held.
    for (Seat seat = 1; seat <= numgiocatori; ++seat) {
        if (reply["player" + std::to_string(seat) + "name"].present())
            giocatori[seat - 1] = std::make_shared<giocatore>(playerOf(reply, seat, "player"));
    }
    partitacompleta = isTableFull();
}

bool gioco::ricostruiscistato() {
    moveidx = 0;
    cartericevute.clear();
    // Before the first trick the dealer stands in for its winner, from whom `getnuovecarte` and
    // `valutapresa` go on.
    lastgiocatorepresa = dealer;
    mioturnoricostruzione = miaposizione == dealer;
    return true;
}

void gioco::tiracarta(const Ptr<carta>& card) {
    ++moveidx;
    card->usata = true;
    cartegiocata.push_back(card);
    // Clearing the flags lets the direct call below send at once, even if a poll was pending. The
    // timer then repeats the check until the move is stored.
    eventocompleto = richiestainoltrata = tiracartacompleto = tiracartaerrore = false;
    _moveCheck.start(kMoveCheckPeriod, [this, card] { checkMoveStored(*card); });
    checkMoveStored(*card);
}

void gioco::checkMoveStored(const carta& card) {
    // `takeInAnswer` must come first: after a refused move it still has to clear the flags, so
    // that the other branch can send again in the same call. With the operands swapped, the first
    // refusal would end all retries.
    if (takeInAnswer() && !tiracartaerrore) {
        tiracartacompleto = true;
        _moveCheck.stop();
    } else if (!richiestainoltrata) {
        sendOnMainChannel(inGame(ServerRequest::gameProcedure("INSERTMOVEGAME", gDbUrl))
                              .with("PLAYERID", pid)
                              .with("PLAYERTYPE", miaposizione)
                              .with("MOVE", card.nome)
                              .with("MOVEIDX", moveidx)
                              .with("MATCHIDX", matchidx)
                              .with("message", canspeak ? card.msgcode : message::NO_MSG),
                          [this](const Reply& reply) { tiracartaerrore = !isStored(reply); });
    }
}

bool gioco::getmosse() {
    // The wait begins with the first poll and runs on through empty answers; only received moves
    // end it. `getAvvDelay` reads it.
    if (!startgetmosse)
        startgetmosse = elapsed();
    if (takeInAnswer()) {
        if (!cartericevute.empty())
            startgetmosse.reset();
        return !cartericevute.empty();
    }
    if (!richiestainoltrata) {
        // Emptied only when a new request goes out, so the moves just received stay readable for
        // `ismioturno`.
        cartericevute.clear();
        sendOnMainChannel(inGame(ServerRequest::gameQuery("getplayermove", gDbUrl))
                              .with("MATCHIDX", matchidx)
                              .with("MOVEIDX", moveidx)
                              .with("maxmosse", moveidx + 1),
                          [this](const Reply& reply) { readMoves(reply); });
    }
    return false;
}

void gioco::readMoves(const Reply& reply) {
    if (reply[-2].present())
        return;
    // Whatever is not taken now, the next poll asks for again.
    for (int key = 0; !isgiocatacompleta(); ++key) {
        if (!takeMove(withoutFirstTab(reply[key].text())))
            return;
    }
}

// Two characters for the card, one digit for the seat and an optional one for the signal: an
// ending of "38" means seat 3 with signal 8, `HO_ASSO`. Nothing is changed unless card and seat
// are both valid.
bool gioco::takeMove(std::string_view move) {
    if (move.size() != 3 && move.size() != 4)
        return false;
    const auto played = parseCard(move.substr(0, 2));
    const Seat seat = move[2] - '0';
    if (!played || seat < 1 || seat > numgiocatori)
        return false;

    const auto card = make<carta>(*played, tipomazzo, seat);
    card->msgcode = Value(move.substr(3)).integer();
    card->msg = message::getmessagstr(card->msgcode);
    cartericevute.push_back(card);
    cartegiocata.push_back(card);
    ++moveidx;

    if (seat == compagnoposizione) {
        ultimacartatiratacompagno = card;
        // `card` is a new object, so the deck's own copy of the partner's card has to be marked as
        // well.
        if (mazzopartita && mazzopartita->dcompagnocarte.contains(card->nome))
            mazzopartita->dcompagnocarte[card->nome]->usata = true;
    }
    return true;
}

// False when nothing has been received, whoever is to lead.
bool gioco::ismioturno() const {
    return !cartericevute.empty() && seatAfter(cartericevute.back()->giocatore, numgiocatori) == miaposizione;
}

int gioco::getAvvDelay() const {
    return startgetmosse ? static_cast<int>((elapsed() - *startgetmosse) / std::chrono::seconds(1)) : 0;
}

} // namespace briscola
