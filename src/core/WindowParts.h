#pragma once
// The controls that windows make alike: a control named as the window names
// it, text boxes, prompts and buttons, OK and Cancel, and the four stamp
// labels.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace core {

// `w`, named `name` (the name a test or a tab order finds it by).
template <class W> W* Named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
// A text box named `name`, limited to `maxLength` characters when given.
QLineEdit* MakeLineBox(QWidget* parent, const QString& name, int maxLength = 0);
// A button with `text` (its "&" marks the access key), named `name`.
QPushButton* MakeButton(QWidget* parent, const QString& text, const QString& name);
// The prompt before a control: a plain label with `text`.
QLabel* MakePrompt(QWidget* parent, const QString& text);

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
// "&OK" and "Cancel" on `parent`, named OkButton and CancelButton.
OkCancelButtons MakeOkCancel(QWidget* parent);

// The labels of the four stamps (created by, date created, updated by, last
// updated), named `name`_0 .. _3, each wide enough for a date and time.
void MakeStampLabels(QWidget* parent, QLabel* (&labels)[4], const QString& name);

} // namespace core
