#pragma once

#include "common/Variables.h"

namespace briscola {

/// The texts and numbers of a JSON object by name, those of inner objects by dotted path ("picture.data.url"). Nothing
/// when `json` is no object.
std::optional<Variables> parseJsonObject(std::string_view json);

} // namespace briscola
