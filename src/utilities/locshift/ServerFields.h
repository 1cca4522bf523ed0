#pragma once
// The server part of the Corvane and Brevane frames: the data source type
// (Corvane only), the "SQL Information" labels, the server, trust, user and
// password boxes and Test SQL.
#include "utilities/locshift/LocshiftSettings.h"

#include <array>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace locshift {

class PasswordField;

class ServerFields {
public:
    // Adds the controls to the frame's grid from `row` on; `withType` adds
    // the data source type (Corvane). Names carry the product's code
    // (txtCVServer, lblCVSQLInfo_2).
    ServerFields(QGroupBox* frame, QGridLayout* grid, int row, const QString& code, bool withType);

    QLabel* typeLabel = nullptr; // "Database Type" (Corvane)
    QRadioButton* optAccess = nullptr; // the file database (Corvane)
    QRadioButton* optSQLServer = nullptr;
    std::array<QLabel*, 4> info{}; // lbl<code>SQLInfo 0 to 3
    QLineEdit* txtServer;
    QCheckBox* chkTrust;
    QLineEdit* txtUser;
    QLineEdit* txtPassword;
    QPushButton* cmdTest;

    // Fills the boxes (the password as its placeholder when one is stored).
    void show(const ServerValues& values);
    // The password box shows afresh whether a password is stored.
    void showPasswordStored(bool stored);
    ServerEntry entry() const;
    bool onServer() const;

    // Every server control shown with the server option (Corvane; always for
    // Brevane), then the trust rule.
    void ShowSQLServerFields();
    // The user and password with their labels hidden while trusted.
    void ShowTrustedConnectionFields();

    // The controls in Tab order.
    std::vector<QWidget*> tabChain() const;

private:
    PasswordField* password_;
};

} // namespace locshift
