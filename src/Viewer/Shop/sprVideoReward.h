#pragma once

#include "Platform/Clock.h"
#include "Viewer/Shop/ShopPanel.h"

namespace briscola {

/// The reward box of the web build. It starts the hosting page's video, or opens the cross-promotion, and then waits
/// for the page or the server to say that the reward is earned. Added to the shop, it covers it.
class sprVideoReward : public ShopPanel {
public:
    /// `onReward` is kept, so pass it through `guarded`; it is called at most once for each video. The texts are HTML,
    /// and an empty one gives the default.
    explicit sprVideoReward(Callback onReward, std::string infoText = "", std::string rewardText = "");

private:
    void close() override;
    void start();
    void onTick();
    void poll();
    void giveReward();

    Callback _onReward;
    std::string _rewardText;
    Ptr<TextField> _text;
    Timer _timer;
    /// A tick during a poll does not count.
    int _ticks = 0;
    bool _pollOutstanding = false;
    bool _rewarded = false;
};

} // namespace briscola
