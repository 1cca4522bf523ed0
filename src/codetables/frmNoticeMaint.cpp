/*
 * Lets the user edit the rule by which a notice type selects its cases. The rule is made of three
 * bound controls that belong together: the date operator, the completion date box and the SQL
 * condition. The operator is tested on leaving its box and again on saving, both times through
 * Text6_LostFocus. On saving, the three parts are then judged together, and a refusal puts the
 * focus on the control to correct.
 */
#include "codetables/frmNoticeMaint.h"

#include "codetables/CodeTables.h"
#include "codetables/EntryRules.h"
#include "core/FocusEvents.h"
#include "core/TabOrder.h"
#include "notices/NoticeCreation.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace codetables {

frmNoticeMaint::frmNoticeMaint() : core::TableDetailWindow(QStringLiteral("frmNoticeMaint"), NoticeTypes().detail)
{
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    Text1 = lineBox("Text1", 30);
    Text2 = lineBox("Text2", 10);
    Text6 = lineBox("Text6", 2);
    Check1 = new QCheckBox(QStringLiteral("Use Completion Date?"), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    auto* fields = new QGridLayout;
    addPrompted(fields, 0, 0, QStringLiteral("Database ID"), Text3);
    addPrompted(fields, 1, 0, QStringLiteral("Name"), Text1);
    addPrompted(fields, 2, 0, QStringLiteral("Prompt"), Text2);
    addPrompted(fields, 3, 0, QStringLiteral("Date Comparison"), Text6);
    fields->addWidget(Check1, 3, 2);
    fields->setColumnStretch(2, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(fields);
    QGroupBox* frameText4 = nullptr;
    Text4 = notesBox("Text4", QStringLiteral("SQL Query WHERE Clause "), frameText4);
    whole->addWidget(frameText4, 1);
    QGroupBox* frameText5 = nullptr;
    Text5 = notesBox("Text5", QStringLiteral("Notes "), frameText5);
    whole->addWidget(frameText5, 1);

    bind({{Text3, "ID"},
          {Text1, "Name"},
          {Text2, "Prompt"},
          {Text6, "Date Operator"},
          {Check1, "Use Completion Date"},
          {Text4, "SQL Query"},
          {Text5, "Notes"}});

    addFooter(whole, Label4);

    // After Cancel the check is skipped, so a bad operator can't hold the user in a window that is
    // being abandoned.
    core::OnLostFocus(Text6, [this] {
        if (!cancelPressed())
            Text6_LostFocus();
    });
    core::SetTabOrder({Text3, Text1, Text2, Text6, Check1, Text4, Text5, OkButton, CancelButton});
    resize(560, 480);
    finishControls();
}

// The focus handler ignores the result and needs only the message and the returned focus;
// ValidateRecord uses the result to stop the save.
bool frmNoticeMaint::Text6_LostFocus()
{
    if (IsDateOperator(Text6->text()))
        return true;
    ui::MsgBox(kInvalidOperator, ui::vbInformation);
    Text6->setFocus();
    return false;
}

// The operator comes first because the rule check below takes it as input, and so that the user
// gets one message at a time.
bool frmNoticeMaint::ValidateRecord()
{
    if (!Text6_LostFocus())
        return false;
    // a rule that reads or calls what a rule may not is never stored
    const QString refused = notices::NoticeRuleRefusal(Text4->toPlainText(), Check1->isChecked(), Text6->text());
    // An empty answer means the rule is accepted; otherwise the text is the reason and is added to
    // the message.
    if (refused.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("The selection rule cannot be used: ") + refused, ui::vbExclamation);
    Text4->setFocus();
    return false;
}

} // namespace codetables
