#pragma once
// The text that grids and bound text boxes show for a database value.
#include "platform/db/TableDef.h"

#include <QString>

class QFontMetrics;
class QLabel;

namespace ui {

// Null as ""; dates as "12/13/2026", with " 2:05:00 PM" when the time is not
// midnight (the form that a date entry accepts back); Yes/No as "True" or
// "False"; everything else as the value's own text.
QString valueText(const db::Value& value, db::ColumnType type);

// The width in `metrics`' font of the widest date and time valueText() can
// show, so that a label sized before it is filled never cuts one.
int widestDateTimeWidth(const QFontMetrics& metrics);
// Keeps `label` at least that wide in its own font (margins and frame too).
void keepRoomForDateTime(QLabel& label);

} // namespace ui
