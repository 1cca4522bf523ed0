#pragma once
// Hands files and addresses to the desktop: a text file to the desktop's text
// editor (where the system used Notepad), an address to the browser. Both go
// through one opener that tests replace to record instead of launching.
#include <QString>

#include <functional>

class QUrl;

namespace ui {

// Opens an existing file in the text editor; false when the file is missing
// or nothing could open it. "\" in the path is read as "/".
bool OpenInTextEditor(const QString& path);
// Opens an address (http, https, mailto, file ...) in its program; false when
// the address is not valid or nothing could open it. The desktop's opener
// (xdg-open) may learn only after it started that no program takes the
// address ("no method available"): `failedLater` then runs from the event
// loop.
bool OpenUrl(const QUrl& url, std::function<void()> failedLater = {});

// Replaces the desktop as opener; an empty function puts the desktop back.
void setDesktopOpener(std::function<bool(const QUrl&)> opener);

} // namespace ui
