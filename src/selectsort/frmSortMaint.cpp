/*
 * Edits one sort line: the line number is bound through fields_, the table and field boxes are
 * handed to LineEditor, and the direction is carried by two radio buttons. lineOpened turns the
 * stored letter into a button and writeUnbound turns the button back into a letter, so the two
 * must agree on "A" and "D". The field is checked when its box is left and again by IsValid.
 */
#include "selectsort/frmSortMaint.h"

#include "core/FocusEvents.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace selectsort {

frmSortMaint::frmSortMaint() : LineEditor(QStringLiteral("frmSortMaint"), LineKind::Sort)
{
    setWindowTitle(QStringLiteral("New Sort Row"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(80);
    TableCombo = new QComboBox(this);
    TableCombo->setObjectName(QStringLiteral("TableCombo"));
    FieldCombo = new QComboBox(this);
    FieldCombo->setObjectName(QStringLiteral("FieldCombo"));
    for (QComboBox* box : {TableCombo, FieldCombo}) {
        box->setEditable(true);
        // Typed names stay in the box and are not added to its list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(200);
    }
    Frame1 = new QGroupBox(QStringLiteral("Sort Order "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Both buttons have Frame1 as parent, which is what makes them exclude each other; a button
    // with another parent would switch independently.
    Option1 = new QRadioButton(QStringLiteral("Ascending"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Descending"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    auto* order = new QVBoxLayout(Frame1);
    order->addWidget(Option1);
    order->addWidget(Option2);
    // Gives the pair a starting choice of ascending, which lineOpened replaces with the direction
    // of the row it is given.
    Option1->setChecked(true);
    makeOkCancel(this);

    setOkCancel(OkButton, CancelButton);
    setDefaultButton(OkButton);
    setUpRecord(QStringLiteral("SELECT * FROM [Sort Criteria] WHERE [ID] = -1"), core::ControlDatabase::Query);
    ignoreDataErrors({});
    fields_.bind(Text1, QStringLiteral("Line Number"));
    setLineBoxes(TableCombo, FieldCombo, true);
    // Cancel takes the focus too, and a wrong field must not raise a message on the way out.
    core::OnLostFocus(FieldCombo, [this] {
        if (!cancelPressed())
            checkField();
    });

    auto* fields = new QGridLayout;
    const auto prompt = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    fields->addWidget(prompt(QStringLiteral("Line Number"), Text1), 0, 0);
    fields->addWidget(Text1, 0, 1, Qt::AlignLeft);
    fields->addWidget(prompt(QStringLiteral("Table Name"), TableCombo), 1, 0);
    fields->addWidget(TableCombo, 1, 1);
    fields->addWidget(prompt(QStringLiteral("Field Name"), FieldCombo), 2, 0);
    fields->addWidget(FieldCombo, 2, 1);
    fields->addWidget(Frame1, 3, 1, Qt::AlignLeft);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    core::SetTabOrder({Text1, TableCombo, FieldCombo, Option1, Option2, OkButton, CancelButton});
    adjustSize();
    setMinimumSize(size());
}

void frmSortMaint::lineOpened(db::Recordset& row)
{
    const db::Value direction = row.value(u"Ascending or Descending");
    // Just "D" counts as descending; null, "A" or any other text is shown as ascending.
    const bool descending = !direction.isNull() && direction.toString() == u"D";
    // Both buttons are set because clearing the checked one of an exclusive pair has no effect.
    // Going from descending to ascending, the first call changes nothing and the second checks
    // Option1, which clears Option2.
    Option2->setChecked(descending);
    Option1->setChecked(!descending);
}

void frmSortMaint::writeUnbound(db::Recordset& row)
{
    LineEditor::writeUnbound(row);
    // A direction that was null when opened is therefore stored as "A" once the line is saved.
    row[u"Ascending or Descending"] = Option1->isChecked() ? QStringLiteral("A") : QStringLiteral("D");
}

} // namespace selectsort
