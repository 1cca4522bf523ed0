#pragma once
// The rules of a multi-line notes box of a detail window: while it has
// the focus the window's OK button is not the default button (Enter makes a
// new line), and, where the box offers it, F12 with any modifier keys puts
// the date/time/user stamp at the caret.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QPlainTextEdit;

namespace ui { class Form; }

namespace core {

// The notes stamp that F12 types at the caret: a blank, the date and time in
// the general date form, a blank, the user name and a blank.
QString NotesStamp(const QDateTime& now, const QString& userName);

class NotesBox : public QObject {
    Q_OBJECT
public:
    // `ok` becomes the window's default button again when the box loses the focus.
    NotesBox(QPlainTextEdit* box, ui::Form* window, QAbstractButton* ok, bool stamp);

    // Puts the stamp at the caret, replacing a selection.
    void insertStamp();

Q_SIGNALS:
    void focusIn();
    void focusOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* box_;
    ui::Form* window_;
    QPointer<QAbstractButton> ok_;
    bool stamp_;
};

} // namespace core
