/*
 * Sets up the dialog for one notice date of a case. Nearly all behaviour comes from the base
 * class, which is driven by the description passed to its constructor; this class adds just the
 * code box and ties it to its column.
 */
#include "cases/frmCaseCodesMaint.h"

#include "core/RereadError.h"
#include "core/TypingRules.h"
#include "core/WindowParts.h"

#include <QLabel>
#include <QLineEdit>

namespace cases {

// The list shows Prompt from Notice Types and belongs to the column Notice Type ID, while Case ID
// ties the row to its case. The initializers must keep the order of the members in the base's
// description, as C++ requires.
frmCaseCodesMaint::frmCaseCodesMaint()
    : core::DatedEntryDialog({.name = QStringLiteral("frmCaseCodesMaint"),
                              .table = QStringLiteral("Case Notice Dates"),
                              .title = QStringLiteral("Notify Code Entry"),
                              .idPrompt = QStringLiteral("Database ID"),
                              .listControl = QStringLiteral("adoTypes"),
                              .listTable = QStringLiteral("Notice Types"),
                              .listField = QStringLiteral("Prompt"),
                              .listColumn = QStringLiteral("Notice Type ID"),
                              .listPrompt = QStringLiteral("Notice Type"),
                              .listWidth = 180,
                              .parent = core::Parent::CaseID,
                              .parentColumn = QStringLiteral("Case ID"),
                              .newCaption = QStringLiteral("New Detail for Case Notice"),
                              .caption = QStringLiteral("Notice Detail for Case"),
                              .claimField = QStringLiteral("Code"),
                              .dateRequired = true,
                              .stampKey = false})
{
    makeDated([this] {
        Text1 = core::MakeLineBox(this, QStringLiteral("Text1"), 1);
        Text1->setFixedWidth(40);
        core::SetTypingRule(Text1, core::TypingRule::UpperCase);
        return std::vector<core::PromptRow>{{new QLabel(QStringLiteral("Code"), this), Text1}};
    });
    // Text1 is made inside the callback above and is null until then, so the binding has to follow
    // makeDated.
    fields_.bind(Text1, QStringLiteral("Code"));
    edit_.setMissingMessage(&core::ShowRowNotOnFile);
    fitFirstSize();
}

frmCaseCodesMaint::~frmCaseCodesMaint() = default;

} // namespace cases
