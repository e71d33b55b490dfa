#pragma once

#include "Mobile/MobUtils/Store/RateStoreMan.h"

namespace briscola {

/// The two prompts that lead to the app's store page: it keeps the upgrade prompt and the rating keeper.
class StoreManager : public Object {
public:
    /// May put the rating prompt on the stage at once.
    StoreManager();

    /// Puts the upgrade prompt on the stage when this is a phone and the server announces a newer version.
    void checkOpenUpgradePage();
    void orientation_change();

    /// "a.b.c" as a number that grows with the version. A part that is missing or no number counts as 0.
    static std::int64_t versionNumber(std::string_view version);

private:
    void _upgrade();

    RateStoreMan _rateStoreMan;
    Ptr<StorePrompt> mylb;
};

} // namespace briscola
