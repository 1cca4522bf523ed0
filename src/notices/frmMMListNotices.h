#pragma once
// "Mail Merge Notices List": every notice with its type, by sort name; Space
// or a double-click opens one, Insert adds one, Delete removes one.
#include "reference/ReferenceListWindow.h"

namespace notices {

class frmMMListNotices : public reference::ReferenceListWindow {
    Q_OBJECT
public:
    frmMMListNotices();
};

} // namespace notices
