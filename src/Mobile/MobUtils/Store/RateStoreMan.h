#pragma once

#include "Mobile/MobUtils/Store/StorePrompt.h"

namespace briscola {

/// Asks for a store review once the app has been opened often or long enough, and never again after a Yes.
class RateStoreMan : public Object {
public:
    /// Runs the check now, and at every activation of the app.
    RateStoreMan();

    void orientation_change() { mylb->orientation_change(); }

private:
    static constexpr int numOpensRequired = 50;
    static constexpr int numDaysRequired = 7;

    void _check();
    void _review();
    void _postpone();

    Ptr<StorePrompt> mylb;
    std::string reviewUrl;
};

} // namespace briscola
