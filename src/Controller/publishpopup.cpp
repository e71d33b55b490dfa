/*
 * Hands a story's text, address and picture to `MobUtils::publish` as soon as it is constructed,
 * with a button text made from the game's name; the object itself keeps nothing.
 */
#include "Controller/publishpopup.h"

#include "Mobile/MobUtils/MobPublish.h"
#include "Utils/PubSettings.h"

namespace briscola {

publishpopup::publishpopup(const std::string& /*connectionName*/, std::string message, std::string description,
                           std::string appAddress, std::string pictureAddress) {
    MobUtils::publish({.message = std::move(message),
                       .description = std::move(description),
                       .appAddress = std::move(appAddress),
                       .pictureAddress = std::move(pictureAddress),
                       .actionText = "Gioca a " + PubSettings::nomeGioco});
}

} // namespace briscola
