#pragma once
// Creating the notices of a notice type for a date: the type's stored rule
// selects the cases (read-only, one statement), then one row per selected
// case is written to [Mail Merge Notices].
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace notices {

struct CreationRequest {
    int noticeTypeId = 0;
    QDate noticeDate;
    QDate dateSent;
    int ruleTimeoutSeconds = 18; // the selection's own time-out
};

// What the run shows while it works (each may be empty).
struct CreationProgress {
    std::function<void(const QString&)> text;
    std::function<void(int value, int maximum)> bar; // maximum 0 hides it
};

// What the run says and asks; its window shows them. `style` is the message
// box's (buttons and icon: ui::vbInformation, ui::vbYesNoCancel ...); `ask`
// answers ui::vbYes, ui::vbNo or ui::vbCancel. Without them nothing is
// said and a question is answered Cancel.
struct CreationFeedback {
    std::function<void(const QString& text, int style)> tell;
    std::function<int(const QString& text, int style)> ask;
};

struct CreationResult {
    enum class Outcome { Done, NoType, RuleRefused, NoCases, Cancelled, ClearFailed, Failed };
    Outcome outcome = Outcome::Failed;
    int selected = 0;
    int written = 0;
    int skipped = 0;
};

// The run, with the system's messages (count, notices on file, skipped
// cases) told to `feedback`.
CreationResult CreateNotices(const CreationRequest& request, const CreationProgress& progress = {},
                             const CreationFeedback& feedback = {});

// The columns of [Mail Merge Notices] a creation writes, in its insert's
// order: the notice's own, then each merge field's (MergeFields()).
const QStringList& NoticeInsertColumns();

// The selection of a type before its rule is added ("AND " + rule): the
// completion date, or the type's notice dates, against the date with `op`.
// Its values: the date, or the type's ID and the date.
QString NoticeSelectionSql(bool completionDate, const QString& op);

// "=", "<=", ">=", "<" or ">": the operators a type's rule may use.
bool IsNoticeDateOperator(const QString& op);

// Why a type's rule may not run (it reads or calls what a rule may not: the
// read-only bound of db::Connection::QueryReadOnly), empty when it may or
// when the engine cannot read it at all (kept as typed, the run reports it).
QString NoticeRuleRefusal(const QString& rule, bool completionDate, const QString& op);

} // namespace notices
