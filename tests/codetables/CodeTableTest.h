#pragma once
// Code-table window tests on both engines: the code tables and the tables
// that point to them in the test's main database, the list windows opened
// from the menu as the main window does, the detail windows they open, and
// a second workstation (the core tests' probe) that locks and claims rows.
#include "support/ProbeProcess.h"
#include "support/SessionDbTest.h"
#include "support/WindowInput.h"

#include "codetables/CodeTableWindows.h"
#include "core/MenuTargets.h"
#include "core/TableDetailWindow.h"
#include "core/TableListWindow.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"

namespace codetabletest {

inline const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));

class CodeTableTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db::layerSettings().busyTimeoutMs = 50;
        db::layerSettings().commandTimeoutSeconds = 2;
        makeTables(schema::Database::Main, connectionString(),
                   {"Case_Classifications", "Ethnicities", "Payment_Types", "Sentencing Types", "Restitution Types",
                    "Completion Codes", "Notice Types", "Waiting_List_Purposes", "Case_Document_Types", "Case Types",
                    "Client Types", "Cases", "Clients", "Payments Received", "Restitution Orders", "Case_Document_Log",
                    "Probation_Officers", "Parameters", "CV_Lock_Queue"});
        exec(QStringLiteral("INSERT INTO [Parameters] (ID) VALUES (1)"));
        platform::clock().fixNow(kNow);
        platform::clock().setSleepObserver([this](int) {
            ++waits;
            if (onWait)
                onWait(waits);
        });
        codetables::RegisterCodeTableWindows();
    }

public:
    int insert(const QString& table, const Columns& columns) { return int(insertRow(table, columns)); }

protected:
    db::Value cell(const QString& table, const QString& column, int id)
    {
        return value(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(column, table), {db::Value(id)});
    }
    void lockAs(const char* user, const QString& table, int id)
    {
        lockRowAs(QString::fromLatin1(user), table, id, kNow);
    }

    // A list window as the menu opens it, read as its activation reads it.
    core::TableListWindow* openList(const char* name)
    {
        core::openMenuTarget(QString::fromLatin1(name));
        auto* l = dynamic_cast<core::TableListWindow*>(ui::loadedForm(QString::fromLatin1(name)));
        if (l)
            l->RefreshList();
        return l;
    }
    // The detail window a list opened, activated as when it is shown.
    static core::TableDetailWindow* detail(const char* name)
    {
        auto* w = dynamic_cast<core::TableDetailWindow*>(ui::loadedForm(QString::fromLatin1(name)));
        if (w)
            w->Form_Activate();
        return dynamic_cast<core::TableDetailWindow*>(ui::loadedForm(QString::fromLatin1(name)));
    }
    // The grid's row of the entry `id` (-1 when not shown).
    static int rowOf(core::TableListWindow* l, int id)
    {
        for (int r = 0; r < l->grid()->gridModel().rowCount(); ++r)
            if (l->grid()->text(r, 0).toInt() == id)
                return r;
        return -1;
    }
    static void key(QWidget* target, int k) { testenv::key(target, k); }
    static void type(QWidget* box, const QString& text) { testenv::type(box, text); }
    static void leave(QWidget* box) { testenv::leave(box); }

    int waits = 0;
    std::function<void(int)> onWait;
};

// The second workstation: "lock TABLE ID", "claim TABLE ID FIELD", "cancel"
// (blanks in names as "+").
class OtherWorkstation : public testenv::ProbeProcess {
public:
    explicit OtherWorkstation(const QString& connectionString)
        : ProbeProcess(QStringLiteral(CORVANE_COREPROBE),
                       {connectionString, QStringLiteral("BOB"), QStringLiteral("WS2"), QStringLiteral("HOST-B")})
    {
    }
};

} // namespace codetabletest
