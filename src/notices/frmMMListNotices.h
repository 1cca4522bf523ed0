#pragma once
// "Mail Merge Notices List": every notice with its type, by sort name; Space
// or a double-click opens one, Insert adds one, Delete removes one.
#include "core/TableListWindow.h"

namespace notices {

class frmMMListNotices : public core::TableListWindow {
    Q_OBJECT
public:
    frmMMListNotices();
};

} // namespace notices
