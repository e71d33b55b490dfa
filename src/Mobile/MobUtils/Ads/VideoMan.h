#pragma once

#include <functional>

namespace briscola {

/// Where a provider of rewarded videos would be connected. None is: no video is ever available, and neither callback
/// is ever called.
class VideoMan {
public:
    using ResultCallback = std::function<void(bool)>;

    VideoMan(const ResultCallback& /*onSetUp*/, const ResultCallback& /*onReward*/) {}

    bool isInitComplete() const { return false; }
    bool isAdAavailable() const { return false; }
    void showVideo() const {}
};

} // namespace briscola
