#pragma once
// The notice windows' menu items and the case window's "New" document.

namespace notices {

void RegisterNoticeWindows();

} // namespace notices
