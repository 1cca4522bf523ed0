#pragma once
// Reference window tests on both engines: the jurisdiction tables, cases and
// record locks in the test's main database, a small system database (a file
// database on either engine, as it always is), and helpers to open the
// windows as their openers do and to type and leave boxes.
#include "support/ProbeProcess.h"
#include "support/SessionDbTest.h"

#include "core/OpenRequest.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QKeyEvent>

namespace referencetest {

inline const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));

// Stands in for the case window: takes the request it is opened on.
class CaseWindowStandIn : public ui::Form {
public:
    CaseWindowStandIn() : ui::Form(QStringLiteral("frmCaseMaint")) { }
    void setOpenRequest(const core::OpenRequest& r) { request = r; }
    core::OpenRequest request;
};

class ReferenceTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db::layerSettings().busyTimeoutMs = 50;
        db::layerSettings().commandTimeoutSeconds = 2;
        makeTables(schema::Database::Main, connectionString(),
                   withMoreMainTables({"Jurisdictions", "Jurisdiction Types", "Cases", "CV_Lock_Queue"}));
        makeSystemDatabase();
        platform::clock().fixNow(kNow);
        platform::clock().setSleepObserver([this](int) {
            ++waits;
            if (onWait)
                onWait(waits);
        });
    }

    // Countries 1 (United States, codes of 5) and 2 (Canada, 3), and 3, not
    // sovereign; Ohio's counties Clark and Greene, Washington's King.
    void makeSystemDatabase()
    {
        const QString cs = newFileDatabase(QStringLiteral("VTSYS.MDB"));
        makeTables(schema::Database::System, cs,
                   {"Countries", "National Administrative Regions", "Local Administrative Regions", "Postal Codes"});
        db::Connection c;
        c.Open(cs);
        c.ExecuteBatch(QStringLiteral("INSERT INTO Countries (ID, Name, [Independent Sovereignty], [Postal Code Verify Length]) "
                                      "VALUES (?, ?, ?, ?)"),
                       {{1, "United States", true, 5}, {2, "Canada", true, 3}, {3, "Nowhere Land", false, 5}});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [National Administrative Regions] (ID, [Country ID], Abbreviation, Name) "
                                      "VALUES (?, ?, ?, ?)"),
                       {{10, 1, "OH", "Ohio"}, {11, 1, "WA", "Washington"}});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Local Administrative Regions] ([Country ID], [Region ID], Name) VALUES (?, ?, ?)"),
                       {{1, 10, "Greene"}, {1, 10, "Clark"}, {1, 11, "King"}});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Postal Codes] ([Country ID], [Postal Code], City, [State/Province]) VALUES (?, ?, ?, ?)"),
                       {{1, "45501", "Springfield", "OH"}, {1, "98101", "Seattle", "WA"}});
        core::Session& s = core::session();
        s.SystemConnectionString = cs;
        s.SystemDataFolder = folder().path() + u'/';
        s.SystemDatabaseFound = true;
    }

    int insert(const QString& table, const Columns& columns) { return int(insertRow(table, columns)); }
    int addType(const char* description) { return insert(QStringLiteral("Jurisdiction Types"), {{"Description", db::Value(description)}}); }
    int addJurisdiction(const char* office, int type = 0, bool active = true)
    {
        const QString name = QString::fromUtf8(office);
        return insert(QStringLiteral("Jurisdictions"), {{"Office Name", db::Value(name)},
                                                        {"Sort Name", db::Value(name.toUpper())},
                                                        {"Type", type ? db::Value(type) : db::Value()},
                                                        {"Active", db::Value(active)},
                                                        {"Country ID", db::Value(1)}});
    }
    int addCase(int jurisdiction) { return insert(QStringLiteral("Cases"), {{"Referred By", db::Value(jurisdiction)}}); }
    db::Value cell(const char* column, int id, const char* table = "Jurisdictions")
    {
        return value(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
                     {db::Value(id)});
    }
    void lockAs(const char* user, const char* table, int id)
    {
        lockRowAs(QString::fromLatin1(user), QString::fromLatin1(table), id, kNow);
    }

    // A detail window as its opener leaves it, activated as when it is shown.
    template <class F>
    F* open(int id, bool addMode = false)
    {
        auto& w = ui::form<F>();
        w.setOpenRequest({addMode, addMode ? -1 : id, {}});
        w.show();
        w.Form_Activate();
        return ui::findForm<F>();
    }

    // Types into a box as the keyboard does.
    static void type(QWidget* box, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    static void key(QWidget* target, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // The box gets or loses the focus within its window.
    static void enter(QWidget* box)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
    }
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }

    int waits = 0;
    std::function<void(int)> onWait;
};

// The second workstation (corvane_referenceprobe): another user with the
// jurisdiction window. "open ID", "cancel", "quit"; answers "ok <state>"
// (editable, readonly, closed) and " | <box text>" per message box.
class ReferenceProbe : public testenv::ProbeProcess {
public:
    ReferenceProbe(const QString& connectionString, const QString& user, const QString& workstation)
        : ProbeProcess(QStringLiteral(CORVANE_REFERENCEPROBE), {connectionString, user, workstation, QStringLiteral("HOST-B")})
    {
    }
};

} // namespace referencetest
