#pragma once
// Case window tests on both engines: the tables the case windows read, a few
// lookup rows, a recorder in place of the disqualification rebuild, and
// helpers to open the case window as the openers do.
#include "CasesTest.h"

#include "cases/CaseClient.h"
#include "cases/CaseTabGrids.h"
#include "cases/frmCaseMaint.h"
#include "core/OpenRequest.h"
#include "platform/base/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/SpareForms.h"

#include <QApplication>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cstring>

namespace casetest {

inline const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));

// A window of another subsystem that the case window opens: keeps what it
// was opened on.
class StubWindow : public ui::Form {
public:
    using ui::Form::Form;
    void setOpenRequest(const core::OpenRequest& r) { request = r; }
    core::OpenRequest request;
};
template <int N> class frmStub : public StubWindow {
public:
    frmStub() : StubWindow(QStringLiteral("frmStub%1").arg(N)) { }
};

class CaseWindowTest : public CasesTest {
protected:
    CaseWindowTest()
    {
        alsoMakeMainTables({"Case Notice Dates", "Notice Types", "Case_Document_Log", "Case_Document_Types", "Restitution Types",
                            "Agencies", "Court Charges", "Jurisdictions", "Probation_Officers", "Office_Locations",
                            "Sentencing Types", "Completion Codes", "Case_Classifications"});
    }
    void SetUp() override
    {
        CasesTest::SetUp();
        platform::clock().fixNow(kNow);
        setParameter("Use File Number", db::Value(true));
        for (const char* code : {"A", "J"})
            addCaseType(code);
        insert(QStringLiteral("Office_Locations"), {{"Location_Name", db::Value("Main Office")}});
        insert(QStringLiteral("Case_Classifications"), {{"Description", db::Value("Standard")}});
        insert(QStringLiteral("Court Charges"), {{"Description", db::Value("Petty Theft")}});
        insert(QStringLiteral("Court Charges"), {{"Description", db::Value("Trespass")}});
        cases::caseRebuildFunction() = [this](int clientId, QWidget*) { rebuilt.push_back(clientId); };
    }
    // A case as the case window writes them: a case type and the four money
    // columns, with the columns given.
    int addFullCase(int clientId, Columns more = {})
    {
        const std::pair<const char*, db::Value> defaults[] = {
            {"Case Type", db::Value("A")},       {"Total Fee", money("0")},
            {"Fee Balance Due", money("0")},     {"Total Restitution", money("0")},
            {"Restitution Balance Due", money("0")},
        };
        for (const auto& [name, v] : defaults) {
            const bool given = std::any_of(more.begin(), more.end(), [&](const auto& c) { return std::strcmp(c.first, name) == 0; });
            if (!given)
                more.emplace_back(name, v);
        }
        return addCase(clientId, more);
    }
    // The activity log's entries containing the text.
    qint64 logged(const QString& text)
    {
        db::Connection c;
        c.Open(usersDatabase());
        return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Activity Log] WHERE Notes LIKE ?"),
                            {db::Value(u'%' + text + u'%')})
            .toLong();
    }

    // The case window on a case (or a new one for the client), activated as
    // when it is shown. With CORVANE_TEST_SPARES set (the "spare." runs), a
    // window not loaded is taken as a spare made ahead.
    cases::frmCaseMaint* open(int caseId, int clientId, bool addMode = false)
    {
        if (!window() && qEnvironmentVariableIsSet("CORVANE_TEST_SPARES"))
            makeSpare();
        auto& w = ui::form<cases::frmCaseMaint>();
        core::OpenRequest r = addMode ? core::OpenRequest::newRecord() : core::OpenRequest::record(caseId);
        w.setOpenRequest(r.with(core::Parent::ClientID, clientId));
        w.Form_Activate();
        return window();
    }
    // The same on one of its tabs, the tab's grid loaded.
    cases::frmCaseMaint* openOn(int caseId, int clientId, int tab)
    {
        cases::frmCaseMaint* w = open(caseId, clientId);
        if (w) {
            w->controls().SSIndexTab1->setCurrentIndex(tab);
            w->tabGrids().LoadCaseTabGrid();
        }
        return w;
    }
    static cases::frmCaseMaint* window() { return ui::findForm<cases::frmCaseMaint>(); }
    // What the program's idle step does: the next case window made ahead.
    static void makeSpare()
    {
        ui::spareForms().addKind<cases::frmCaseMaint>();
        ui::spareForms().makeNow();
    }

    qint64 cases() { return count(QStringLiteral("Cases")); }
    void lockAs(const char* user, int caseId)
    {
        lockRowAs(QString::fromLatin1(user), QStringLiteral("Cases"), caseId, kNow);
    }
    // Chooses the combo's row with that bound value.
    static void choose(ui::DataCombo* combo, const db::Value& v) { combo->setBoundText(v); }
    // Types into a box as the keyboard does.
    static void type(QWidget* box, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    static void focus(QWidget* box)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
    }
    // The box loses the focus to another control of the window.
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    static void setAndLeave(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        leave(box);
    }

    std::vector<int> rebuilt;
};

} // namespace casetest
