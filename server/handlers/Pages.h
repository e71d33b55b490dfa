#pragma once

#include "server/core/Http.h"

#include <optional>

namespace briscola::server {

/// The sound, picture or page at `path` under the base address. All are compiled in: no path reaches the disk.
std::optional<HttpResponse> fixedPage(std::string_view path);

} // namespace briscola::server
