#pragma once

#include "Mobile/Chat/ChatMan.h"
#include "Mobile/Chat/ChatMsgSelector.h"
#include "Mobile/Chat/ChatMsgSpr.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"

namespace briscola {

/// The chat of a 2 vs 2 table: a picker of fixed phrases, and a bubble on each badge for its player's latest one.
class Chat : public Object {
public:
    /// The badges are in the order of play, from the own seat on.
    Chat(std::string gameId, std::string gameType, const Ptr<giocatoreSprMob>& own, const Ptr<giocatoreSprMob>& next,
         const Ptr<giocatoreSprMob>& partner = nullptr, const Ptr<giocatoreSprMob>& previous = nullptr);

    /// Opens the picker on top of everything.
    void showSendMsg();
    void orientationChange() { _picker->orientationChange(); }
    /// Ends the polling, and takes the bubbles and an open picker off the stage.
    void dispose();

private:
    struct Speaker {
        Ptr<giocatoreSprMob> badge;
        Ptr<ChatMsgSpr> bubble;
    };

    void route(const ChatList& messages);

    /// In the order in which a message's sender is looked for.
    std::vector<Speaker> _speakers;
    ChatMan _transport;
    Ptr<ChatMsgSelector> _picker;
    Timer _hideCheck;
};

} // namespace briscola
