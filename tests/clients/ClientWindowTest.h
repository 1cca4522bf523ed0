#pragma once
// Client window tests on both engines: the client tables and everything a
// combine of two clients touches, a few reference rows, and helpers to open
// the client window as the openers do and to read the client row.
#include "ClientsTest.h"

#include "clients/ClientMaintChangeLogs.h"
#include "clients/ClientMaintFocus.h"
#include "clients/ClientMaintPhoto.h"
#include "clients/ClientMaintTabs.h"
#include "clients/frmClientMaint.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/SpareForms.h"
#include "support/ProbeProcess.h"

#include <QApplication>
#include <QKeyEvent>

namespace clienttest {

inline const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));

class ClientWindowTest : public ClientsTest {
protected:
    ClientWindowTest()
    {
        alsoMakeMainTables({"Mail Merge Notices", "Payments Received", "Restitution Orders", "Restitution Received",
                            "Work Schedule Line Items", "Work Schedules"});
    }
    void SetUp() override
    {
        ClientsTest::SetUp();
        platform::clock().fixNow(kNow);
        if (sparesAhead())
            makeSpare(); // before the test's rows and settings
    }

    // With CORVANE_TEST_SPARES set (the "spare." runs) a client window not
    // loaded is taken as a spare made ahead.
    static bool sparesAhead() { return qEnvironmentVariableIsSet("CORVANE_TEST_SPARES"); }
    // What the program's idle step does: the next client window made ahead.
    static void makeSpare()
    {
        ui::spareForms().addKind<clients::frmClientMaint>();
        ui::spareForms().makeNow();
    }

    // The client window on a client (or a new one), activated as when it is shown.
    clients::frmClientMaint* open(int id, bool addMode = false)
    {
        if (!window() && sparesAhead())
            makeSpare();
        auto& w = ui::form<clients::frmClientMaint>();
        w.setOpenRequest({addMode, addMode ? -1 : id, {}});
        w.Form_Activate();
        return ui::findForm<clients::frmClientMaint>();
    }
    static clients::frmClientMaint* window() { return ui::findForm<clients::frmClientMaint>(); }
    static bool isOpen() { return window() != nullptr; }

    db::Value cell(const char* column, int id, const QString& table = QStringLiteral("Clients"))
    {
        return value(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(QString::fromLatin1(column), table), {db::Value(id)});
    }
    void lockAs(const char* user, const char* table, int id)
    {
        lockRowAs(QString::fromLatin1(user), QString::fromLatin1(table), id, kNow);
    }

    // Types into a box as the keyboard does.
    static void type(QWidget* box, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    static void key(QWidget* target, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, m);
        QApplication::sendEvent(target, &press);
    }
    // The box loses the focus to another control of the window.
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
};

// The second workstation (corvane_clientprobe): another user with client windows.
class ClientProbe : public testenv::ProbeProcess {
public:
    ClientProbe(const QString& connectionString, const QString& user, const QString& workstation)
        : ProbeProcess(QStringLiteral(CORVANE_CLIENTPROBE), {connectionString, user, workstation, QStringLiteral("HOST-B")})
    {
    }
};

} // namespace clienttest
