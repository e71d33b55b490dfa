#pragma once

#include "Platform/Clock.h"

#include <string>
#include <string_view>

namespace briscola::Utils {

// By the stage's size at the time of the call.
int getFontSizeMedium();
int getFontSizeBig();
int getFontSizeShort();

/// The first date like "2019-3-4 09:05:00" in `text`, in the device's time zone; nothing when there is none.
std::optional<TimePoint> dateParser(const std::string& text);

/// The address of the account's picture; empty until an account has signed in.
std::string& myPic();
std::string getFbPic();

/// Decodes %XX and %uXXXX escapes as characters; "+" and anything that is no such escape stay.
std::string unescape(std::string_view text);

} // namespace briscola::Utils
