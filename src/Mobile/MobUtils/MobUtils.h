#pragma once

#include <string>
#include <string_view>

namespace briscola {

class DisplayObject;

namespace MobUtils {

// Debug traces. Nothing is stored or sent anywhere, and no caller passes a token.
void log(const std::string& message, std::string_view level, std::string_view function);
void trackAction(const std::string& name, const std::string& value);
void trackError(const std::string& name, const std::string& value);

// Where an analytics service would be connected.
inline void initTracker() {}
inline void trackVar(const std::string& /*name*/, const std::string& /*value*/) {}

/// Turns `object` further, about the centre of its bounds.
void rotateAroundCenter(DisplayObject& object, double degrees);

} // namespace MobUtils
} // namespace briscola
