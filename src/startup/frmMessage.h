#pragma once
// The shared please-wait window of long operations: a caption, one message
// line, a picture and a status line that callers show when they count. It
// does not block; the caller keeps working and repaints it as it goes.
#include "core/WindowClosing.h"
#include "platform/ui/Form.h"

class QLabel;
class QStatusBar;

namespace startup {

class frmMessage : public ui::Form {
    Q_OBJECT
public:
    frmMessage();

    QLabel* lblMessage;
    QLabel* Image1;
    QStatusBar* stsBar; // hidden unless the caller shows it
};

// Shows the window (modeless; loaded when it is not), sets its caption and
// message and paints it at once.
frmMessage& ShowMessageWindow(const QString& caption, const QString& message);
// Sets the message of the window when it is loaded and paints it at once.
void SetMessageText(const QString& message);
// Unloads the window when it is loaded.
void CloseMessageWindow();
// The message-window hooks of core, driving this window.
core::MessageWindowHooks MessageWindowHookSet();

} // namespace startup

namespace startup {

// A progress sink for operations that report (caption, message): shows the
// message window with them, or closes it when both are empty.
void ShowStatus(const QString& caption, const QString& message);

} // namespace startup
