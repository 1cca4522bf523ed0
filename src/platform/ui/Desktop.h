#pragma once
// Hands files and addresses to the desktop: a text file to the desktop's text
// editor (where the system used Notepad), an address to the browser. Both go
// through one opener that tests replace to record instead of launching.
#include <QString>

#include <functional>

class QUrl;

namespace ui {

// Opens an address (http, https, mailto, file ...) in its program; false when
// the address is not valid or nothing could open it. The desktop's opener
// (xdg-open) may learn only after it started that no program takes the
// address ("no method available"): `failedLater` then runs from the event
// loop.
bool OpenUrl(const QUrl& url, std::function<void()> failedLater = {});
// Opens an existing file in the text editor; false when the file is missing
// or nothing could open it. "\" in the path is read as "/". `failedLater` as
// for OpenUrl.
bool OpenInTextEditor(const QString& path, std::function<void()> failedLater = {});
// Shows a file the person asked to see (a log) in the text editor; when no
// editor can be started, now or once the desktop's opener gives up, says
// which file could not be opened and the folder it is in. False when it
// could not be opened now.
bool ShowInTextEditor(const QString& path);
// What ShowInTextEditor says when the file could not be opened: that no
// editor could be started, or that the file is missing, with the folder.
QString FileNotShownMessage(const QString& path);

// Opens a file in its program, as OpenUrl does, and waits (the windows
// painted, no input taken) until the desktop's opener has ended or has run
// for `settleMs`: false when nothing could open the file, so that the caller
// asks about a file only once it was shown.
bool ShowFile(const QString& path, int settleMs = 2000);

// Opens a file in its program; when nothing can (at once, or once the
// opener gives up) a message says so with NotOpenedText. False when it
// could not be started at all.
bool OpenFileOrSay(const QString& path, const QString& program);

// "The file X could not be opened: no <program> could be started to show
// it. It is in the folder Y."
QString NotOpenedText(const QString& path, const QString& program);

// Replaces the desktop as opener; an empty function puts the desktop back.
void setDesktopOpener(std::function<bool(const QUrl&)> opener);

} // namespace ui
