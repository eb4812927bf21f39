// Where a label sits on a page of a label template.
#pragma once

#include <cstdint>
#include <optional>

#include "bridge/generated/records.h"

namespace tovra::app::native {

// A label's box on the page, in millimetres from the page's top left corner.
struct LabelBox {
  double xMm = 0;
  double yMm = 0;
  double widthMm = 0;
  double heightMm = 0;
  bool operator==(const LabelBox&) const = default;
};

// Cells on one page: rows times columns (0 for a template without cells).
int64_t labelCellsPerPage(const bridge::DomainLabelTemplate& labelTemplate);

// The box of cell `slot` (0-based, row by row): after the side and top
// margins, each cell of a row is followed by the column gap and each row by
// the row gap. Absent for a slot outside the page.
std::optional<LabelBox> labelCellBox(const bridge::DomainLabelTemplate& labelTemplate, int64_t slot);

}  // namespace tovra::app::native
