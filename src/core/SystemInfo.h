#pragma once
// The operating system's version text, this computer's name, and starting a
// program or opening a document with a readable failure message.
#include <QString>

class QWidget;

namespace core {

// The system's name and version: the distribution's name, " Version ", the
// kernel's major.minor and " (Build <kernel release>)"; major and minor get
// the kernel's numbers (left as they were when it reports none).
void GetWindowsVersionText(QString& text, int& major, int& minor);

// This computer's network name (the host name up to its first ".").
QString GetComputerNameText();

// The answer above 32 that a successful start gives.
constexpr int kShellStarted = 42;

// Starts file (an executable, with parameters split as a command line and no
// shell) or opens it with the desktop's program for its type; quotes around
// file and directory are dropped, and no elevation is needed here, so the
// verb ("open", "runas", ...) changes nothing. Answers kShellStarted, or a
// value of 32 or less after a critical box with ShellErrorText.
int ShellExecuteWithMessage(QWidget* owner, const QString& verb, const QString& file,
                            const QString& parameters, const QString& directory);

// The failure's name for a value of 32 or less ("File not found", ...,
// "Unknown error"); empty for values above 32.
QString ShellErrorText(int value);

} // namespace core
