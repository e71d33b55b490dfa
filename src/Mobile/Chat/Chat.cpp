#include "Mobile/Chat/Chat.h"

#include "Utils/PubSettings.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr Millis kHideCheckPeriod{1000};

} // namespace

Chat::Chat(std::string gameId, std::string gameType, const Ptr<giocatoreSprMob>& own, const Ptr<giocatoreSprMob>& next,
           const Ptr<giocatoreSprMob>& partner, const Ptr<giocatoreSprMob>& previous)
    : _transport(std::move(gameId), std::move(gameType), [this](const ChatList& messages) { route(messages); }),
      _picker(make<ChatMsgSelector>(guarded([this](const std::string& phrase) { _transport.pushMsg(phrase); }),
                                    guarded([this] { _picker->removeFromParent(); }))) {
    for (const auto& badge : {next, partner, previous, own}) {
        if (badge)
            _speakers.push_back({badge, badge->add<ChatMsgSpr>(next->myw, next->myh)});
    }
    _hideCheck.start(kHideCheckPeriod, [this] {
        for (const Speaker& speaker : _speakers)
            speaker.bubble->checkHideMsg();
    });
}

void Chat::showSendMsg() {
    pubSettings().parentStage->addChild(_picker);
}

void Chat::dispose() {
    _transport.dispose();
    _hideCheck.stop();
    _picker->removeFromParent();
    for (const Speaker& speaker : std::exchange(_speakers, {}))
        speaker.bubble->removeFromParent();
}

void Chat::route(const ChatList& messages) {
    const auto playerOf = [](const Speaker& speaker) {
        return speaker.badge->miospr ? pubSettings().pid : speaker.badge->pid;
    };
    for (const messaggiochat& message : messages.chatList()) {
        if (const auto sender = std::ranges::find(_speakers, message.myIdUser, playerOf); sender != _speakers.end())
            sender->bubble->setMsg(message.mymsg);
    }
}

} // namespace briscola
