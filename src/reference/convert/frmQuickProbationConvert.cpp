/*
 * Lets the user split one free-text entry into separate fields and returns them as a value.
 * QuickProbationConvert is the way in: it shows the form modally and reads result() afterwards.
 * result_ starts as the presets and is changed by the OK and Ignore handlers alone, so any other
 * way of closing returns the presets. The quick buttons share quick(), which copies the whole
 * entry into one box and leaves the decision to OK or Ignore.
 */
#include "reference/convert/frmQuickProbationConvert.h"

#include "core/FocusEvents.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/ui/MousePointer.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference {

// The presets seed result_ but are not written to the boxes, which start empty apart from the
// original entry. OK therefore replaces all seven preset values, with empty text for a box left
// blank.
frmQuickProbationConvert::frmQuickProbationConvert(const QString& original, const ConvertedOfficer& presets, QWidget* owner)
    : ui::Form(QStringLiteral("frmQuickProbationConvert"), owner), result_(presets)
{
    setWindowTitle(QStringLiteral("Quick Probation Conversion"));
    if (owner)
        setWindowFlag(Qt::Dialog);
    // Each row refers to the member pointer itself, so assigning b.box in the loop fills
    // txtOriginal and the others. The row's position is also its grid row and its index in
    // lblPrompts, which has room for exactly these eight.
    struct Box {
        QLineEdit*& box;
        const char* name;
        const char* prompt;
        int limit;
    } boxes[] = {
        {txtOriginal, "txtOriginal", "Original Name:", 0},       {txtLastName, "txtLastName", "Last Name:", 30},
        {txtFirstName, "txtFirstName", "First Name:", 30},       {txtOrganization, "txtOrganization", "Organization:", 30},
        {txtPhoneNumber, "txtPhoneNumber", "Phone Number:", 20}, {txtCellNumber, "txtCellNumber", "Cell Number:", 15},
        {txtFaxNumber, "txtFaxNumber", "Fax Number:", 15},       {txtCaseAlert, "txtCaseAlert", "Case Alert:", 60}};
    auto* grid = new QGridLayout;
    int row = 0;
    for (Box& b : boxes) {
        b.box = new QLineEdit(this);
        b.box->setObjectName(QString::fromLatin1(b.name));
        if (b.limit > 0)
            b.box->setMaxLength(b.limit);
        lblPrompts[row] = new QLabel(QString::fromLatin1(b.prompt), this);
        lblPrompts[row]->setBuddy(b.box);
        grid->addWidget(lblPrompts[row], row, 0);
        grid->addWidget(b.box, row, 1);
        ++row;
    }
    txtOriginal->setText(original);
    txtOriginal->setReadOnly(true);
    grid->setColumnStretch(1, 1);

    cmdOK = core::MakeNonDefaultButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdOK->setEnabled(false);
    cmdIgnore = core::MakeNonDefaultButton(this, QStringLiteral("Ignore"), QStringLiteral("cmdIgnore"));
    cmdAlert = core::MakeNonDefaultButton(this, QStringLiteral("Case Alert"), QStringLiteral("cmdAlert"));
    cmdOrganization = core::MakeNonDefaultButton(this, QStringLiteral("Organization"), QStringLiteral("cmdOrganization"));
    cmdUnknown = core::MakeNonDefaultButton(this, QStringLiteral("Unknown"), QStringLiteral("cmdUnknown"));
    connect(cmdOK, &QPushButton::clicked, this, &frmQuickProbationConvert::cmdOK_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmQuickProbationConvert::cmdIgnore_Click);
    connect(cmdAlert, &QPushButton::clicked, this, &frmQuickProbationConvert::cmdAlert_Click);
    connect(cmdOrganization, &QPushButton::clicked, this, &frmQuickProbationConvert::cmdOrganization_Click);
    connect(cmdUnknown, &QPushButton::clicked, this, &frmQuickProbationConvert::cmdUnknown_Click);

    // names get capital initials as they change, also by a quick button
    for (QLineEdit* box : {txtFirstName, txtLastName, txtOrganization})
        connect(box, &QLineEdit::textChanged, box, [box] { core::ProperCaseText(box); });
    // a name, the organisation or an alert given: OK may be pressed
    for (QLineEdit* box : {txtLastName, txtFirstName, txtOrganization, txtCaseAlert})
        core::OnLostFocus(box, [this, box] {
            // Leaving an empty box changes nothing, so tabbing through blanks does not unlock OK.
            // The phone, cell and fax boxes are not watched: a number by itself leaves OK
            // disabled.
            if (!box->text().isEmpty())
                cmdOK->setEnabled(true);
        });

    auto* quickButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdAlert, cmdOrganization, cmdUnknown})
        quickButtons->addWidget(b);
    quickButtons->addStretch(1);
    quickButtons->addWidget(cmdOK);
    quickButtons->addWidget(cmdIgnore);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(quickButtons);
    setTabOrder(txtOriginal, txtLastName);
    setTabOrder(txtLastName, txtFirstName);
    setTabOrder(txtFirstName, txtOrganization);
    setTabOrder(txtOrganization, txtPhoneNumber);
    setTabOrder(txtPhoneNumber, txtCellNumber);
    setTabOrder(txtCellNumber, txtFaxNumber);
    setTabOrder(txtFaxNumber, txtCaseAlert);
    // The hint decides the height, and 460 is the least width: a hint of 380 by 300 gives 460 by
    // 300. That size then becomes the minimum.
    resize(sizeHint().expandedTo(QSize(460, 0)));
    setMinimumSize(size());
}

// Overwrites whatever the box held. setText obeys the length limit, so a 45-character entry keeps
// 30 characters in Organization or First Name and all 45 in Case Alert. It also fires textChanged,
// which runs ProperCaseText on those two boxes but not on the alert. With the three buttons
// disabled, one quick copy is possible per dialog.
void frmQuickProbationConvert::quick(QLineEdit* box)
{
    box->setText(txtOriginal->text());
    for (QPushButton* b : {cmdAlert, cmdOrganization, cmdUnknown})
        b->setEnabled(false);
    // Text set by code causes no loss of focus, so the check that otherwise enables OK would not
    // run.
    cmdOK->setEnabled(true);
}

void frmQuickProbationConvert::cmdAlert_Click() { quick(txtCaseAlert); }
void frmQuickProbationConvert::cmdOrganization_Click() { quick(txtOrganization); }
void frmQuickProbationConvert::cmdUnknown_Click() { quick(txtFirstName); }

void frmQuickProbationConvert::cmdOK_Click()
{
    // The values are matched by position, so this order has to follow the members of
    // ConvertedOfficer; a swap would still compile, as all of them are texts.
    result_ = {txtLastName->text(),   txtFirstName->text(), txtOrganization->text(), txtPhoneNumber->text(),
               txtCellNumber->text(), txtFaxNumber->text(), txtCaseAlert->text()};
    unload();
}

void frmQuickProbationConvert::cmdIgnore_Click()
{
    result_ = {};
    unload();
}

ConvertedOfficer QuickProbationConvert(const QString& original, const ConvertedOfficer& presets, QWidget* owner)
{
    const int pointer = ui::mousePointer(); // the caller's, back afterwards
    // The QPointer turns null if the dialog is destroyed while showModal runs, for instance
    // together with its owner. The presets are then the answer, and no dead object is touched.
    QPointer<frmQuickProbationConvert> dialog = new frmQuickProbationConvert(original, presets, owner);
    dialog->setCursor(Qt::ArrowCursor);
    dialog->showModal();
    ConvertedOfficer answer = presets;
    if (dialog) {
        answer = dialog->result();
        dialog->deleteLater(); // unloaded already, or hidden by its close
    }
    ui::setMousePointer(pointer);
    return answer;
}

} // namespace reference
