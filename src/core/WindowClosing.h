#pragma once
// Window closing and session end. Every window runs the closing hook as the
// last step of its unload; the program ends when its last window has gone.
#include <QString>

#include <functional>

namespace ui { class Form; }

namespace core {

// The closing hook (InstallWindowHooks registers it). After a pause of
// 100 ms: when the closing window is the only one loaded, or the last
// visible one while others are loaded but hidden, the session ends: LogOff
// when a user is logged on, then every hidden window is unloaded, so that
// the program ends. Windows unloaded by that end, and windows closing while
// another is still visible, change nothing.
void FormClosed(ui::Form& closing);

// Writes the Time Out of the session's [Access Log] row (AccessLogID, in
// the users database) while the message window says "Logging Off...";
// "Session #<id> cannot be found in Access Log." when the row is gone.
// Nothing is written when AccessLogID is 0, nor a second time in a session.
// Clears MainWindowShown.
void LogOff();

// Unloads every window in load order (each through its unload handler and
// the closing hook), so that the session is logged off and the program ends.
void UnloadAllForms();

// The one end of the program after a set-up step was given up or a fatal
// error was reported: every window unloads (the main window no longer
// refuses), the session is logged off and the event loop ends. Code that
// showed a message or a modal dialog asks ProgramEnding() afterwards and
// stops instead of going on.
void EndProgram();
bool ProgramEnding();

// The message window of long operations ("frmMessage", a window of the
// start-up subsystem) as LogOff drives it; registered at start-up.
struct MessageWindowHooks {
    // Shows it modeless with the caption and the text of lblMessage, painted at once.
    std::function<void(const QString& caption, const QString& text)> show;
    std::function<void()> unload;
    // The shown window's caption, its lblMessage and its status line (shown
    // at its first text), each painted at once.
    std::function<void(const QString&)> caption, message, status;
};
void setMessageWindowHooks(MessageWindowHooks hooks);
// The message window as the progress of a long operation: shown with the
// caption and message, unloaded when both are empty (nothing without hooks).
void ShowMessageStatus(const QString& caption, const QString& message);
// Each changes the message window that is shown (nothing without hooks).
void SetMessageWindowCaption(const QString& caption);
void SetMessageWindowText(const QString& message);
void SetMessageWindowStatus(const QString& status);

// Registers FormClosed as the closing hook of every window, and the end of
// the program's event loop for when the last window has gone.
void InstallWindowHooks();

} // namespace core
