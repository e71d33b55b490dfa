/*
 * Counts activations and days in a device store and opens the review prompt when either reaches
 * its limit. The constructor and every activation run _check; a Yes goes to _review, which marks
 * the asking as done, and a No to _postpone, which restarts both counts. Each step opens the store
 * anew and flushes what it changed.
 */
#include "Mobile/MobUtils/Store/RateStoreMan.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Platform/Application.h"
#include "Platform/Store.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr std::string_view kStoreName = "RateStoreManSaved";
constexpr const char* kOpensKey = "numOpens";
constexpr const char* kStartKey = "DayInstallTime";
constexpr const char* kDoneKey = "dontShow";
constexpr Millis kDay = std::chrono::days(1);

Millis::rep nowInMillis() {
    return now().time_since_epoch().count();
}

} // namespace

RateStoreMan::RateStoreMan()
    : mylb(make<StorePrompt>(MobLocalization::L_REVIEW_APP)),
      reviewUrl(mobSettings().platform == E_Platform::E_ANDROID ? MobSettingsConfig::marketUrl() + "&reviewId=0"
                                                                : MobSettingsConfig::appstoreUrl) {
    mylb->confirmed.connect(*this, [this] { _review(); });
    mylb->cancelled.connect(*this, [this] { _postpone(); });
    application().activated.connect(*this, [this] { _check(); });
    _check();
}

void RateStoreMan::_check() {
    if (!mobSettings().isPhone())
        return;
    Store store(kStoreName);
    if (store[kDoneKey].flag())
        return;

    if (!store[kStartKey].present())
        store.set(kStartKey, nowInMillis());
    const int numDays = toInt((nowInMillis() - store[kStartKey].real()) / kDay.count());
    const int numOpens = store[kOpensKey].integer();
    // The first check stores 0 and later ones add 1 to what they read, so check 2 reads 0 and
    // check 52 reads 50. The 64-bit sum cannot overflow an int.
    store.set(kOpensKey, store[kOpensKey].present() ? std::int64_t{numOpens} + 1 : 0);

    const bool due = numOpens >= numOpensRequired || numDays >= numDaysRequired;
    // The flush comes first in the condition, so the counts are saved even when no prompt is due.
    if (store.flush() && due && !mylb->isVisible() && !mobSettings().gameRunning)
        mylb->open();
}

void RateStoreMan::_review() {
    MobUtils::trackAction("Review", "Show");
    navigateToURL(reviewUrl);
    mylb->close();
    Store store(kStoreName);
    store.set(kDoneKey, 1);
    store.flush();
}

void RateStoreMan::_postpone() {
    mylb->close();
    Store store(kStoreName);
    // Both are reset because either one alone makes the prompt due.
    store.set(kOpensKey, 0);
    store.set(kStartKey, nowInMillis());
    store.flush();
}

} // namespace briscola
