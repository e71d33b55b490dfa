#pragma once

#include "Mobile/MobUtils/MobUtilsSSO.h"

namespace briscola {

namespace MobPublish {

/// Hands `post` to the sign-in bridge, if single sign-on is available.
inline void publish(MobUtilsSSO::Post post) {
    if (MobUtilsSSO::isSSOAvailable())
        MobUtilsSSO::publish(std::move(post));
}

} // namespace MobPublish

namespace MobUtils {

using MobPublish::publish;

} // namespace MobUtils
} // namespace briscola
