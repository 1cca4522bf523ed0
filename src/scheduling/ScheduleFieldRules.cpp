/*
 * Wires the typing and focus rules onto a schedule window's boxes once, in the constructor; after
 * that the boxes' own signals drive them. Entering the supervisor box runs Text8_GotFocus, which
 * reads the chosen agency's contact over a connection opened for that one lookup. The rules object
 * is a child of the window and is deleted with it.
 */
#include "scheduling/ScheduleFieldRules.h"

#include "core/Connections.h"
#include "core/FocusEvents.h"
#include "core/NotesBox.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "core/TypingRules.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>

namespace scheduling {

QStringList MinuteValues(int step)
{
    if (step == 0)
        return {QStringLiteral("0")};
    QStringList values;
    // The step > 0 test stops a negative step from looping without end; a step of 15 gives 0, 15,
    // 30 and 45.
    for (int m = 0; step > 0 && m <= 59; m += step)
        values << QString::number(m);
    return values;
}

std::optional<QString> AgencyContactName(db::Connection& connection, qint32 agencyId)
{
    const db::Value name =
        connection.QueryValue(QStringLiteral("SELECT [Contact Name] FROM Agencies WHERE [ID] = ?"), {db::Value(agencyId)});
    return name.isNull() ? std::nullopt : std::optional<QString>(name.toString());
}

ScheduleFieldRules::ScheduleFieldRules(const ScheduleBoxes& boxes) : QObject(boxes.window), boxes_(boxes)
{
    supervisorNotes = new core::NotesBox(boxes.supervisorNotes, boxes.window, boxes.ok, false);
    notes = new core::NotesBox(boxes.notes, boxes.window, boxes.ok, true);
    for (QLineEdit* box : {boxes.occurrence, boxes.hours})
        core::SetTypingRule(box, core::TypingRule::Digits);
    QLineEdit* supervisor = boxes.supervisor;
    // Qt emits textEdited for the user's typing but not for setText, so Text8_GotFocus has to call
    // ProperCaseText itself.
    connect(supervisor, &QLineEdit::textEdited, this, [supervisor] { core::ProperCaseText(supervisor); });
    core::OnFocusIn(supervisor, [this] { Text8_GotFocus(); });
    core::KeepSelectionOnClick(supervisor);
    core::SelectAllOnFocus(boxes.hours);
}

void ScheduleFieldRules::Text8_GotFocus()
{
    QLineEdit* box = boxes_.supervisor;
    const QString agency = boxes_.agencyList->boundText().toString();
    // Text already in the box is never overwritten, and these tests come first so that no
    // connection is opened for nothing.
    if (!box->text().isEmpty() || agency.isEmpty() || box->isReadOnly() || !box->isEnabled())
        return;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    std::optional<QString> contact;
    // An error leaves contact empty, so the connection is still closed below and the box stays as
    // it was.
    try {
        contact = AgencyContactName(c, agency.toInt());
    } catch (const db::DbError& e) {
        if (ui::DataSource* source = boxes_.agencyList->rowSource())
            source->reportError(e);
    }
    core::CloseConnection(c);
    if (!contact)
        return;
    box->setText(*contact);
    core::ProperCaseText(box);
    core::SelectAllText(box);
}

} // namespace scheduling
