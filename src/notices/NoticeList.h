#pragma once
// The notice list and the notice detail window as list-and-detail
// configuration: queries, grid columns, the removal and the record.
#include "core/TableSpecs.h"

namespace notices {

core::TableListSpec NoticeListSpec();
core::TableDetailSpec NoticeDetailSpec();
core::RemoveSteps NoticeRemoval();

} // namespace notices
