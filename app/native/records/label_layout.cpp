#include "app/native/records/label_layout.h"

#include <climits>

namespace tovra::app::native {

int64_t labelCellsPerPage(const bridge::DomainLabelTemplate& t) {
  if (t.columns <= 0 || t.rows <= 0) return 0;
  // Templates are small; a product beyond the 64-bit range is no template.
  if (t.columns > INT32_MAX || t.rows > INT32_MAX) return 0;
  return t.columns * t.rows;
}

std::optional<LabelBox> labelCellBox(const bridge::DomainLabelTemplate& t, int64_t slot) {
  if (slot < 0 || slot >= labelCellsPerPage(t)) return std::nullopt;
  const int64_t row = slot / t.columns;
  const int64_t column = slot % t.columns;
  return LabelBox{t.sideMarginMm + static_cast<double>(column) * (t.labelWidthMm + t.columnGapMm),
                  t.topMarginMm + static_cast<double>(row) * (t.labelHeightMm + t.rowGapMm), t.labelWidthMm,
                  t.labelHeightMm};
}

}  // namespace tovra::app::native
