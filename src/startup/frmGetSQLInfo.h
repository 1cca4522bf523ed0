#pragma once
// The server settings dialog: the PostgreSQL server (host, optional port or a
// socket folder) and either a trusted logon (the operating-system user, by
// peer or GSSAPI authentication) or a user with a password. Test connects
// with exactly the typed values; OK stores the server, the kind of logon and
// the user under AppID \ "Data", and the password in libpq's password file.
// Cancel ends the program.
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace startup {

class frmGetSQLInfo : public ui::Form {
    Q_OBJECT
public:
    frmGetSQLInfo();

    QString AppID;  // settings-store application ("CV")
    QString SQLDB;  // database of the test connection; empty: the server's "postgres"

    QLineEdit* Text1; // server
    QCheckBox* chkTrusted;
    QLineEdit* Text2; // user ID
    QLineEdit* Text3; // password
    QLineEdit* Text4; // password again
    QPushButton* TestButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // Reads the stored settings (done at the first activation).
    void loadSettings();

    bool UserNameGiven();
    bool PasswordsMatch();
    bool ValidateEntries();

    // The connection string of the test: the boxes as they are.
    QString testConnectionString() const;

    void TestButton_Click();
    void OkButton_Click();
    void CancelButton_Click();

protected:
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trustedChanged();
    bool loaded_ = false;
};

} // namespace startup
