#pragma once

#include "common/Variables.h"

#include <vector>

namespace briscola {

/// One item of a DataGrid: texts by field name.
using GridRow = Variables;
using GridRows = std::vector<GridRow>;

enum class SortAs { Text, Number };
enum class SortOrder { Ascending, Descending };

/// Equal rows keep their order. Texts are compared without regard to ASCII case; among numbers, a value that is no
/// number comes last in either order.
void sortRows(GridRows& rows, std::string_view field, SortAs kind, SortOrder order);

} // namespace briscola
