#pragma once
// The controls that detail windows make alike: OK and Cancel, and the four
// stamp labels.
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace core {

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
