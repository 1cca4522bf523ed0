#pragma once
// The notice list and the notice detail window as list-and-detail
// configuration: queries, grid columns, the removal and the record.
#include "reference/ReferenceTable.h"

namespace notices {

reference::ListSpec NoticeListSpec();
reference::DetailSpec NoticeDetailSpec();
core::RemoveSteps NoticeRemoval();

} // namespace notices
