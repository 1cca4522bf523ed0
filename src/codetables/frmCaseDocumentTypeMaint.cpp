/*
 * Lets the user edit one case document type and pick its template from a list of file names. The
 * constructor builds the boxes, binds them to the row's fields and leaves the list hidden. Each
 * time a record opens the list is filled again from the common folder, and the browse button only
 * reveals it. A double-click copies the chosen name into the template box, and ValidateRecord
 * checks that box however the name got there, typed or picked.
 */
#include "codetables/frmCaseDocumentTypeMaint.h"

#include "codetables/CodeTables.h"
#include "codetables/EntryRules.h"
#include "core/TabOrder.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace codetables {

frmCaseDocumentTypeMaint::frmCaseDocumentTypeMaint()
    : core::TableDetailWindow(QStringLiteral("frmCaseDocumentTypeMaint"), CaseDocumentTypes().detail)
{
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    Text1 = lineBox("Text1", 30);
    Text4 = lineBox("Text4", 30);
    cmdBrowse = core::MakeButton(this, QStringLiteral("..."), QStringLiteral("cmdBrowse"));
    // Qt makes push buttons in a dialog auto-default, so Enter could press this one while the user
    // is typing in a box.
    cmdBrowse->setAutoDefault(false);
    lblTemplateList = new QLabel(QStringLiteral("Template List"), this);
    fileBrowse = new QListWidget(this);
    fileBrowse->setObjectName(QStringLiteral("fileBrowse"));
    lblTemplateList->setBuddy(fileBrowse);
    lblTemplateList->hide();
    fileBrowse->hide();

    QGridLayout* fields = promptedGrid({{QStringLiteral("Database ID"), Text3},
                                        {QStringLiteral("Description"), Text1},
                                        {QStringLiteral("Template File"), Text4}});
    // The row numbers follow the order of the promptedGrid list: row 2 is Template File, and row 3
    // is the first free one. A field added to that list above Template File means moving these
    // three widgets down as well.
    fields->addWidget(cmdBrowse, 2, 2);
    fields->addWidget(lblTemplateList, 3, 0, Qt::AlignTop);
    fields->addWidget(fileBrowse, 3, 1, 1, 2);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(fields);
    QGroupBox* frameText2 = nullptr;
    Text2 = notesBox("Text2", QStringLiteral("Notes "), frameText2);
    whole->addWidget(frameText2, 1);

    bind({{Text3, "ID"}, {Text1, "Description"}, {Text4, "Document_Template"}, {Text2, "Notes"}});

    addFooter(whole, Label4);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmCaseDocumentTypeMaint::cmdBrowse_Click);
    connect(fileBrowse, &QListWidget::itemDoubleClicked, this, &frmCaseDocumentTypeMaint::fileBrowse_DblClick);
    core::SetTabOrder({Text3, Text1, Text4, cmdBrowse, fileBrowse, Text2, OkButton, CancelButton});
    resize(540, 380);
    finishControls();
}

void frmCaseDocumentTypeMaint::recordOpened() { fillTemplateList(); }

// Clears first, because the window may open more than one record and the names would otherwise
// pile up. The folder is read at this point and not when the list is shown, so a file added later
// appears at the next opened record.
void frmCaseDocumentTypeMaint::fillTemplateList()
{
    fileBrowse->clear();
    const QString folder = CommonPath();
    const QStringList files = TemplateFiles(folder);
    for (const QString& file : files)
        fileBrowse->addItem(file);
    if (!files.isEmpty())
        return;
    // a line that says why there is nothing to pick; it is not a file
    auto* none = new QListWidgetItem(folder.isEmpty() ? QStringLiteral("(No common folder is set up for templates.)")
                                                      : QStringLiteral("(No templates in %1)").arg(folder));
    // Without flags the line can't be selected, and it lacks ItemIsEnabled, which
    // fileBrowse_DblClick tests. That keeps the message text from ending up in the template box as
    // a file name.
    none->setFlags(Qt::NoItemFlags);
    fileBrowse->addItem(none);
}

void frmCaseDocumentTypeMaint::cmdBrowse_Click()
{
    lblTemplateList->show();
    fileBrowse->show();
    fileBrowse->setFocus();
}

void frmCaseDocumentTypeMaint::fileBrowse_DblClick(QListWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled) || !Text4->isEnabled())
        return;
    // a longer name than can be typed is taken whole
    Text4->setMaxLength(std::max(30, int(item->text().size())));
    Text4->setText(item->text());
}

// Checks the box and not the list, so typed names are covered too. The focus goes back to the box
// so that the name can be corrected at once.
bool frmCaseDocumentTypeMaint::ValidateRecord()
{
    if (IsPlainFileName(Text4->text()))
        return true;
    ui::MsgBox(QStringLiteral("The template file must be a file name without a folder."), ui::vbInformation);
    Text4->setFocus();
    return false;
}

} // namespace codetables
