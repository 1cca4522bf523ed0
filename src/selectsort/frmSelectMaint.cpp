/*
 * Edits one selection line, sharing the work with LineEditor, which is given the table and field
 * boxes. Text and check boxes are bound through fields_, while the other combo boxes are filled in
 * lineOpened and stored in writeUnbound. The state that links the steps is fieldType_: lineOpened
 * and checkField set it from the chosen table and field, and leaving the value box formats the
 * text by it. Messages on leaving a box come early; IsValid repeats the field and operator checks.
 */
#include "selectsort/frmSelectMaint.h"

#include "core/FocusEvents.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "selectsort/MainFields.h"
#include "selectsort/SelectionFormula.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selectsort {

namespace {

// A null column becomes empty text, which leaves the combo box blank.
QString fieldText(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items = {})
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Typed text is accepted but never added to the list when Enter is pressed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    // Filling an empty combo box selects its first item. Without this reset Combo2 would start at
    // "<" and the check for an empty operator would not catch a line where none was chosen.
    box->setCurrentIndex(-1);
    return box;
}

// A prompt above its box.
QWidget* prompted(QWidget* parent, const QString& prompt, QWidget* box)
{
    auto* cell = new QWidget(parent);
    auto* label = new QLabel(prompt, cell);
    label->setBuddy(box);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label);
    // The layout moves the box from the window into the cell, which then owns it.
    layout->addWidget(box);
    return cell;
}

} // namespace

frmSelectMaint::frmSelectMaint() : LineEditor(QStringLiteral("frmSelectMaint"), LineKind::Selection)
{
    setWindowTitle(QStringLiteral("New Selection Row"));
    Text4 = core::MakeLineBox(this, "Text4");
    Text4->setMaximumWidth(80);
    Text2 = core::MakeLineBox(this, "Text2");
    Text2->setMaximumWidth(70);
    Combo4 = comboBox(this, "Combo4");
    Combo1 = comboBox(this, "Combo1");
    Combo5 = comboBox(this, "Combo5");
    Combo2 = comboBox(this, "Combo2",
                      {QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">="),
                       QStringLiteral(">")});
    Combo2->setMaximumWidth(80);
    Text1 = core::MakeLineBox(this, "Text1");
    Check1 = new QCheckBox(QStringLiteral("Prompt?"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Text5 = core::MakeLineBox(this, "Text5");
    Text3 = core::MakeLineBox(this, "Text3");
    Text3->setMaximumWidth(70);
    // The empty first item lets a line go without a connector; IsValid does not ask for one.
    Combo3 = comboBox(this, "Combo3", {QString(), QStringLiteral("AND"), QStringLiteral("OR")});
    Combo3->setMaximumWidth(90);
    for (QComboBox* box : {Combo4, Combo1, Combo5})
        box->setMinimumWidth(180);
    makeOkCancel(this);

    setOkCancel(OkButton, CancelButton);
    setDefaultButton(OkButton);
    setUpRecord(QStringLiteral("SELECT * FROM [Selection Criteria] WHERE [ID] = -1"), core::ControlDatabase::Query);
    ignoreDataErrors({});
    // The combo boxes are absent here because their columns are read and written by code, so a new
    // combo box needs a line in both lineOpened and writeUnbound.
    fields_.bind({
        {Text4, "Line Number"},
        {Text2, "Open Parentheses"},
        {Text1, "Value"},
        {Check1, "Get Value at Runtime"},
        {Text5, "Runtime Value Prompt"},
        {Text3, "Close Parentheses"},
    });
    setLineBoxes(Combo4, Combo1, false);

    // Both boxes share this window's eventFilter, which tells them apart by the watched object.
    Text2->installEventFilter(this);
    Text3->installEventFilter(this);
    connect(Text5, &QLineEdit::textEdited, this, [this] { core::ProperCaseText(Text5); });
    // Cancel also takes the focus away from a box, so the check is skipped then; otherwise an
    // empty table would hold the user in the window.
    core::OnLostFocus(Combo4, [this] {
        if (!cancelPressed() && Combo4->currentText().isEmpty()) {
            ui::MsgBox(QStringLiteral("You must enter a valid table from the list."), ui::vbInformation);
            Combo4->setFocus();
        }
    });
    // The result is not needed here: the call is made for its messages and for bringing fieldType_
    // up to date before the value is typed.
    core::OnLostFocus(Combo1, [this] {
        if (!cancelPressed())
            checkField();
    });
    // An empty operator is only announced here and the focus moves on; IsValid is what sends the
    // user back to the box.
    core::OnLostFocus(Combo2, [this] {
        if (!cancelPressed() && Combo2->currentText().isEmpty())
            ui::MsgBox(QStringLiteral("You must select a comparison operator."), ui::vbCritical);
    });
    // Formats by the type last stored, which is 0 as long as no field type has been read.
    core::OnLostFocus(Text1, [this] { Text1->setText(FormatFormulaValue(Text1->text(), fieldType_)); });

    auto* line = new QHBoxLayout;
    line->addWidget(prompted(this, QStringLiteral("Line Number"), Text4));
    line->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* head = new QHBoxLayout;
    head->addLayout(line, 1);
    head->addLayout(buttons);
    auto* compared = new QHBoxLayout;
    compared->addWidget(prompted(this, QStringLiteral("Open Parenthesis"), Text2));
    compared->addWidget(prompted(this, QStringLiteral("Table Name"), Combo4), 1);
    compared->addWidget(prompted(this, QStringLiteral("Field Name"), Combo1), 1);
    compared->addWidget(prompted(this, QStringLiteral("Field Function"), Combo5), 1);
    auto* op = new QHBoxLayout;
    op->addWidget(prompted(this, QStringLiteral("Compare with"), Combo2));
    op->addStretch(1);
    auto* value = new QHBoxLayout;
    value->addWidget(prompted(this, QStringLiteral("Value"), Text1), 2);
    auto* check = new QVBoxLayout;
    check->addStretch(1);
    check->addWidget(Check1);
    value->addLayout(check);
    value->addWidget(prompted(this, QStringLiteral("Runtime Prompt"), Text5), 2);
    auto* close = new QHBoxLayout;
    close->addWidget(prompted(this, QStringLiteral("Close Parenthesis"), Text3));
    close->addWidget(prompted(this, QStringLiteral("Connector"), Combo3));
    close->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(compared);
    layout->addLayout(op);
    layout->addLayout(value);
    layout->addLayout(close);
    layout->addStretch(1);
    // Combo5 comes last although it stands beside Combo1, so Tab leads from the field straight to
    // the operator.
    core::SetTabOrder(
        {Text4, Text2, Combo4, Combo1, Combo2, Text1, Check1, Text5, Text3, Combo3, OkButton, CancelButton, Combo5});
    adjustSize();
    setMinimumSize(size());
}

// Returning true swallows the key before the box sees it; anything not refused here goes on to
// LineEditor's filter.
bool frmSelectMaint::eventFilter(QObject* watched, QEvent* e)
{
    // the parenthesis boxes take their own character only (and Tab and Enter)
    if ((watched == Text2 || watched == Text3) && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const QChar allowed = watched == Text2 ? u'(' : u')';
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            break;
        // Backspace needs its own case: its text is a control character below the space, which the
        // test under default would let through.
        case Qt::Key_Backspace:
            QApplication::beep();
            return true;
        default:
            // Keys without text, such as the arrows, and control characters pass. In Text2 "(" is
            // accepted, while ")" or "a" beeps and is dropped; in Text3 the two parentheses change
            // places.
            if (!key->text().isEmpty() && key->text().front() >= u' ' && key->text() != QString(allowed)) {
                QApplication::beep();
                return true;
            }
            break;
        }
    }
    return LineEditor::eventFilter(watched, e);
}

// The error code is not looked at, so opening a line shows no message about its field; checkField
// is where such an error is reported.
void frmSelectMaint::readFieldType()
{
    std::int16_t type = 0, error = 0;
    MainFieldType(Combo4->currentText(), Combo1->currentText(), type, error);
    fieldType_ = type;
}

void frmSelectMaint::lineOpened(db::Recordset& row)
{
    Combo2->setEditText(fieldText(row.value(u"Comparison Operator")));
    Combo3->setEditText(fieldText(row.value(u"Connector")));
    Combo5->setEditText(fieldText(row.value(u"Field Function")));
    // The type is looked up from the text of Combo4 and Combo1, so both must already hold the
    // line's table and field.
    readFieldType();
}

bool frmSelectMaint::checkField()
{
    // The base check comes first, so the type is looked up only for a table and field that
    // LineEditor has accepted.
    if (!LineEditor::checkField())
        return false;
    std::int16_t type = 0, error = 0;
    MainFieldType(Combo4->currentText(), Combo1->currentText(), type, error);
    if (error) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(error) + QStringLiteral(" getting type of field for ")
                       + Combo4->currentText() + u'.' + Combo1->currentText(),
                   ui::vbInformation);
        Combo1->setFocus();
        return false;
    }
    // Stored only on success: after a failed check the value box goes on formatting by the earlier
    // type.
    fieldType_ = type;
    return true;
}

// checkField shows its own messages, so a failure there needs no further one. The value itself is
// not checked.
bool frmSelectMaint::IsValid()
{
    if (!checkField())
        return false;
    if (Combo2->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("You must select a comparison operator."), ui::vbCritical);
        Combo2->setFocus();
        return false;
    }
    return true;
}

void frmSelectMaint::writeUnbound(db::Recordset& row)
{
    LineEditor::writeUnbound(row);
    row[u"Comparison Operator"] = Combo2->currentText();
    row[u"Connector"] = Combo3->currentText();
    // The parenthesis columns are also bound through fields_, so a renamed column has to be
    // changed in both places.
    row[u"Open Parentheses"] = Text2->text();
    row[u"Close Parentheses"] = Text3->text();
    row[u"Field Function"] = Combo5->currentText();
}

} // namespace selectsort
