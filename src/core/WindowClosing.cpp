#include "core/WindowClosing.h"

#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SpareForms.h"

#include <QCoreApplication>
#include <QPointer>

namespace core {

namespace {

struct ClosingState {
    bool loggedOff = false; // the session's Time Out is written
    bool ending = false;    // the session's end is unloading the hidden windows
    bool programEnding = false; // EndProgram was called: nothing goes on
    MessageWindowHooks messageWindow;
};

ClosingState& state() { return platform::AppContext::instance().get<ClosingState>(); }

void endProgram() { ui::Application::end(0); }

} // namespace

void setMessageWindowHooks(MessageWindowHooks hooks) { state().messageWindow = std::move(hooks); }

void SetMessageWindowCaption(const QString& caption)
{
    if (const auto& f = state().messageWindow.caption)
        f(caption);
}

void SetMessageWindowText(const QString& message)
{
    if (const auto& f = state().messageWindow.message)
        f(message);
}

void SetMessageWindowStatus(const QString& status)
{
    if (const auto& f = state().messageWindow.status)
        f(status);
}

void ShowMessageStatus(const QString& caption, const QString& message)
{
    const MessageWindowHooks& hooks = state().messageWindow;
    if (caption.isEmpty() && message.isEmpty()) {
        if (hooks.unload)
            hooks.unload();
    } else if (hooks.show) {
        hooks.show(caption, message);
    }
}

void InstallWindowHooks()
{
    ui::setClosingHook([](ui::Form& f) { FormClosed(f); });
    ui::setAllUnloadedHook(endProgram);
}

void FormClosed(ui::Form& closing)
{
    platform::clock().sleep(100);
    ClosingState& st = state();
    if (st.ending)
        return;
    std::vector<QPointer<ui::Form>> hidden;
    for (ui::Form* f : ui::loadedForms()) {
        if (f == &closing)
            continue;
        if (f->isVisible())
            return; // another window goes on
        hidden.emplace_back(f);
    }
    // The only window, or the last visible one: the session ends here, once,
    // and the windows left hidden go with it (the program would otherwise
    // run on with nothing on screen).
    if (!hidden.empty() && !closing.isVisible())
        return;
    st.ending = true;
    if (session().LoggedOn)
        LogOff();
    for (auto& f : hidden)
        if (f)
            f->unload(ui::vbFormCode);
    st.ending = false;
    for (ui::Form* f : ui::loadedForms())
        if (f != &closing) {
            endProgram(); // a hidden window refused to go
            break;
        }
}

void LogOff()
{
    ClosingState& st = state();
    Session& s = session();
    ui::spareForms().stop(); // no window made ahead outlives the session
    bool shown = false;
    if (s.AccessLogID != 0 && !st.loggedOff) {
        st.loggedOff = true;
        if (st.messageWindow.show) {
            st.messageWindow.show(QStringLiteral("Vantrel for Windows"), QStringLiteral("Logging Off..."));
            shown = true;
        }
        db::Connection connection;
        // a users database that cannot be opened (OpenConnection has said so) ends the session without a Time Out
        if (OpenConnection(connection, s.UsersConnectionString, false)) {
            db::Recordset rs;
            try {
                rs.Open(QStringLiteral("SELECT * FROM [Access Log] WHERE [ID] = ?"), connection, db::CursorType::Keyset,
                        db::LockType::Pessimistic, {db::Value(s.AccessLogID)});
                if (rs.Eof()) {
                    ui::MsgBox(QStringLiteral("Session #") + QString::number(s.AccessLogID)
                                   + QStringLiteral(" cannot be found in Access Log."),
                               ui::vbOKOnly | ui::vbCritical);
                } else {
                    rs[u"Time Out"] = db::Value(platform::clock().now());
                    UpdateRecord(rs); // the users database is always a file
                    platform::clock().sleep(2000);
                }
            } catch (const db::DbError& e) {
                // the session still ends
                ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\r\r") + e.description(),
                           ui::vbOKOnly | ui::vbCritical);
            }
            CloseRecordset(rs);
            CloseConnection(connection);
        }
    }
    s.MainWindowShown = false;
    if (shown && st.messageWindow.unload)
        st.messageWindow.unload();
}

void EndProgram()
{
    ClosingState& st = state();
    if (st.programEnding)
        return;
    st.programEnding = true;
    UnloadAllForms();
    if (ui::loadedForms().empty())
        endProgram(); // also when no window was loaded at all
}

bool ProgramEnding() { return state().programEnding; }

void UnloadAllForms()
{
    platform::clock().sleep(100);
    // a window that refused while others were loaded (the main window) is asked again
    for (size_t before = ui::loadedForms().size(); before > 0;) {
        ui::unloadAllForms(ui::vbFormCode);
        const size_t after = ui::loadedForms().size();
        if (after == before)
            break;
        before = after;
    }
}

} // namespace core
