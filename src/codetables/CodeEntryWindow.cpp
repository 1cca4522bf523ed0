/*
 * Builds the detail window shared by the simple code tables. Each table's class passes its table
 * spec and an EntryLayout to one constructor, which makes the boxes, binds them to columns, adds
 * the optional parts and sets the Tab order. Boxes a layout leaves out stay null.
 */
#include "codetables/CodeEntryWindow.h"

#include "codetables/CodeTables.h"
#include "core/TabOrder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace codetables {

CodeEntryWindow::CodeEntryWindow(const QString& name, core::TableDetailSpec spec, const EntryLayout& layout)
    : core::TableDetailWindow(name, std::move(spec))
{
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    Text1 = lineBox("Text1", 30);
    bind(Text3, QStringLiteral("ID"));
    bind(Text1, QString::fromLatin1(layout.nameColumn));

    QGridLayout* fields = promptedGrid({{QStringLiteral("Database ID"), Text3}, {QString::fromLatin1(layout.namePrompt), Text1}});
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(fields);

    if (layout.failureBox) {
        chkFailure = new QCheckBox(QStringLiteral("Failure"), this);
        chkFailure->setObjectName(QStringLiteral("chkFailure"));
        bind(chkFailure, QStringLiteral("Failure"));
        // promptedGrid has used rows 0 and 1 for the ID and the name.
        fields->addWidget(chkFailure, 2, 1);
    }
    if (layout.notesBox) {
        QGroupBox* frame = nullptr;
        notes = bind(notesBox(layout.notesBox, QStringLiteral("Notes "), frame), QStringLiteral("Notes"));
        // notesBox sets frame through its last argument, so the frame can be named only after that
        // call.
        frame->setObjectName(QStringLiteral("Frame1"));
        whole->addWidget(frame, 1);
    } else {
        // Takes up the spare height in place of the notes, keeping the fields at the top.
        whole->addStretch(1);
    }
    addFooter(whole, Label4);

    // The list can hold nulls, for chkFailure or notes. The name-first order leaves chkFailure
    // out, so a layout that sets both flags needs it added.
    if (layout.nameFirst)
        core::SetTabOrder(std::vector<QWidget*>{Text1, Text3, OkButton, CancelButton, notes});
    else
        core::SetTabOrder(std::vector<QWidget*>{Text3, Text1, chkFailure, notes, OkButton, CancelButton});
    resize(540, layout.notesBox ? 340 : 200);
    finishControls();
}

namespace {

// Changes only the Tab order; columns, prompt and notes keep their defaults.
EntryLayout nameFirst()
{
    EntryLayout l;
    l.nameFirst = true;
    return l;
}

} // namespace

frmCaseClassMaint::frmCaseClassMaint()
    : CodeEntryWindow(QStringLiteral("frmCaseClassMaint"), CaseClassifications().detail, nameFirst())
{
}

frmEthnicityMaint::frmEthnicityMaint() : CodeEntryWindow(QStringLiteral("frmEthnicityMaint"), Ethnicities().detail, nameFirst())
{
}

frmPaymentTypesMaint::frmPaymentTypesMaint() : CodeEntryWindow(QStringLiteral("frmPaymentTypesMaint"), PaymentTypes().detail, {})
{
}

frmSentencingTypeMaint::frmSentencingTypeMaint()
    : CodeEntryWindow(QStringLiteral("frmSentencingTypeMaint"), SentencingTypes().detail, {})
{
}

frmRestitutionTypesMaint::frmRestitutionTypesMaint()
    : CodeEntryWindow(QStringLiteral("frmRestitutionTypesMaint"), RestitutionTypes().detail, {})
{
}

frmCompletionMaint::frmCompletionMaint()
    : CodeEntryWindow(QStringLiteral("frmCompletionMaint"), CompletionCodes().detail,
                      {"Description", "Description", "Text5", true})
{
}

// The null drops the notes, which also makes the window 200 high instead of 340.
frmPurposeMaint::frmPurposeMaint()
    : CodeEntryWindow(QStringLiteral("frmPurposeMaint"), WaitingListPurposes().detail, {"Purpose", "Description", nullptr})
{
}

} // namespace codetables
