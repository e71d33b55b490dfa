#pragma once

#include "server/handlers/Call.h"
#include "server/storage/Standings.h"

/// The request handlers, by the file that holds them. Routes.cpp says which request each one answers, and
/// docs/protocol.md what travels. A handler that turns a request down in its reply does so before it changes anything.
namespace briscola::server {

// Accounts.cpp
Variables ping(Call& call);
Variables serverDate(Call& call);
Variables signIn(Call& call);
Variables signInGuest(Call& call);
Variables recordConsent(Call& call);
Variables chooseDeck(Call& call);
Variables playersOnline(Call& call);

// Matching.cpp
Variables quickMatch(Call& call, int seats);
Variables createGame(Call& call);
Variables spendGlove(Call& call);

// Moves.cpp
Variables describeHand(Call& call);
Variables playCard(Call& call);
Variables pollMoves(Call& call);

// Presence.cpp
Variables keepAlive(Call& call);
Variables leaveTable(Call& call);
Variables leaveChampionshipTable(Call& call);
Variables abandonGame(Call& call);

// Reports.cpp
Variables reportGameOver(Call& call);
Variables confirmReport(Call& call);
Variables acknowledge(Call& call);
Variables countAutomaticPlays(Call& call);

// Chat.cpp
Variables sendChat(Call& call);
Variables pollChat(Call& call);

// Shop.cpp
Variables buyGloves(Call& call);
Variables countVideoRewards(Call& call);

// Ladders.cpp
Variables topOfLadder(Call& call, Period period);
Variables ladderAroundCaller(Call& call, Period period);
Variables friendsLadder(Call& call, Period period);
Variables votesReceived(Call& call);
Variables partialRanking(Call& call);
/// Changes whenever the partial ranking does.
std::string partialRankingVersion(Call& call);
Variables officialRanking(Call& call);
Variables championshipHistory(Call& call);

// Championships.cpp
Variables currentChampionship(Call& call);
Variables championshipEnded(Call& call);
Variables enterChampionship(Call& call);
Variables championshipStanding(Call& call);
Variables championshipMatch(Call& call);

} // namespace briscola::server
