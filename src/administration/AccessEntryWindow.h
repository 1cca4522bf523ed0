#pragma once
// What the user and workstation windows share: an entry of the users
// database edited under the claim of its row only (no record lock), its
// "Allow Access" and one more flag, OK and Cancel with the stamps, and the
// entry's logon sessions below.
#include "core/DetailWindowBase.h"
#include "core/WindowParts.h"

class QCheckBox;
class QLineEdit;

namespace administration {

class SessionsGrid;

class AccessEntryWindow : public core::DetailWindowBase {
    Q_OBJECT
public:
    QLineEdit* Text1 = nullptr; // ID
    QLineEdit* Text2 = nullptr; // name
    QCheckBox* Check1 = nullptr; // "Allow Access"
    QCheckBox* Check2 = nullptr; // the entry's own flag
    QLabel* Label4[4] = {};
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    // `table` is the entry's table, `nameColumn` the column its claim names.
    AccessEntryWindow(const QString& name, const QString& table, const QString& nameColumn, const QString& dataName);

    // Text1 (the ID, never typed in) and Text2 (the name).
    void makeBoxes();
    // Check1 and Check2 (captioned `flagColumn`), then OK and Cancel with the
    // stamps.
    core::Footer makeFlagsAndFooter(const QString& flagColumn);
    // The row's source in the users database, with the ID, the name and the
    // two flags bound.
    void setUpEntry();
    // The window's size, kept as its least and fitted to the work area.
    void sizeWindow(int width, int height);

    bool OpenRecord() override;

    SessionsGrid* sessions_ = nullptr;

private:
    QString table_;
    QString nameColumn_;
    QString flagColumn_;
};

} // namespace administration
