#pragma once
// The base of every window of the system. Each window class has one instance
// (see FormRegistry.h); its object name is the system's window class name
// ("frmClientMaint"). A window is loaded from its construction until it is
// unloaded: queryUnload may refuse, then onUnload runs, then the closing hook,
// and only then does the window leave the loaded windows and go.
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QEventLoop;

namespace ui {

class FormRegistry;

// Why a window is asked to unload (the system's unload modes).
enum CloseReason : int {
    vbFormControlMenu = 0, // the user: the title bar's close button, Alt+F4
    vbFormCode = 1,        // the program unloads it
    vbAppWindows = 2,      // the desktop session is ending
    vbAppTaskManager = 3,  // the program is stopped from outside
    vbFormMDIForm = 4,     // a parent window is closing
};

class Form : public QWidget {
    Q_OBJECT
public:
    // `name` is the window class name of the system ("frmClientMaint").
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    // Unloads the window; false when queryUnload refused. A window that is
    // already unloading (or gone from the loaded windows) answers true.
    bool unload(CloseReason reason = vbFormCode);
    // Among the loaded windows (also while its unload runs).
    bool isLoaded() const { return registry_ != nullptr; }

    // A close request (the title bar's button, Alt+F4, the window manager,
    // QWidget::close) unloads the window as the user's close. Disabled: no close
    // button in the title bar, and every close request is ignored, so only the
    // window's own buttons (through unload) close it.
    void setCloseButtonDisabled(bool disabled);
    bool closeButtonDisabled() const { return closeButtonDisabled_; }

    // Enter presses the default button, or the push button that has the
    // focus (never a focused check box or option button, which Space
    // toggles); Escape the cancel button. Either may be none.
    void setDefaultButton(QAbstractButton* button);
    QAbstractButton* defaultButton() const;
    void setCancelButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const;

    // Shows the window application-modal and returns once it is hidden or unloaded.
    void showModal();

protected:
    // Asked before unloading; false keeps the window loaded.
    virtual bool queryUnload(CloseReason reason);
    // The window's unload handler; the closing hook runs after it.
    virtual void onUnload();
    // The window became the program's active window (not when the program
    // only comes back to the same window from another program).
    virtual void onActivate();

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    friend class FormRegistry;
    FormRegistry* registry_ = nullptr;
    bool unloading_ = false;
    bool closeButtonDisabled_ = false;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
    QEventLoop* modalLoop_ = nullptr;
};

} // namespace ui
