/*
 * Formats debug traces and turns display objects about their centre.
 */
#include "Mobile/MobUtils/MobUtils.h"

#include "Mobile/Enum/E_LOG.h"
#include "Platform/Application.h"
#include "Platform/Display/DisplayObject.h"

namespace briscola::MobUtils {

void log(const std::string& message, std::string_view level, std::string_view function) {
    trace("[" + std::string(level) + "] - [" + std::string(function) + "] - " + message);
}

void trackAction(const std::string& name, const std::string& value) {
    // "ADMAN" and "Setup" give the message "/ADMAN/Setup".
    log("/" + name + "/" + value, E_LOG::INFO, "trackAction");
}

void trackError(const std::string& name, const std::string& value) {
    log("/" + name + "/" + value, E_LOG::ERROR, "trackError");
}

void rotateAroundCenter(DisplayObject& object, double degrees) {
    const Point before = object.bounds().center();
    object.setRotation(object.rotation() + degrees);
    const Point after = object.bounds().center();
    // Setting the rotation can shift the centre of the bounds, so the object is moved back by the
    // difference. If the centre went from x 50 to x 30, the object moves 20 to the right.
    object.moveTo(object.x() + before.x - after.x, object.y() + before.y - after.y);
}

} // namespace briscola::MobUtils
