/*
 * Writes the notices of one type and date to a text file through ExportNotices. The constructor
 * reads the common folder from the settings, and that folder fills the folder line, the file list
 * and the start of the file name. Leaving the date or file name box checks it early, and Proceed
 * checks both again before it asks for a type and for leave to replace a file. After a successful
 * export the file list is read again.
 */
#include "notices/frmMMExportNotices.h"

#include "notices/NoticeExport.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/OutputFiles.h"
#include "core/WindowParts.h"
#include "platform/base/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

frmMMExportNotices::frmMMExportNotices() : ui::Form(QStringLiteral("frmMMExportNotices"))
{
    setWindowTitle(QStringLiteral("Mail Merge - Export Notices"));
    types.create(this, QStringLiteral("adoNoticeTypes"));
    txtNoticeDate = core::MakeDateBox(this, QStringLiteral("txtNoticeDate"));
    folder_ = platform::nativePath(
        settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Common Path")));
    // The folder ends in a slash so that a file name can be appended directly: "data/letters"
    // becomes "data/letters/". An empty setting stays empty, as a lone slash would mean the root
    // folder.
    if (!folder_.isEmpty() && !folder_.endsWith(u'/'))
        folder_ += u'/';
    Dir1 = new QLineEdit(folder_, this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setEnabled(false);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    txtFileName = new QLineEdit(folder_, this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    chkFieldNames = new QCheckBox(QStringLiteral("Store Field Names on First Row"), this);
    chkFieldNames->setObjectName(QStringLiteral("chkFieldNames"));
    makeProceedAndCancel(this);

    auto* fields = new QGridLayout;
    int row = 0;
    // row is captured by reference and moves on after each box. The five prompts take rows 0 to 4,
    // which leaves row 5 for the check box. An empty alignment lets a box fill its cell; the
    // default keeps it at its own width on the left.
    auto prompt = [&](const char* text, QWidget* box, Qt::Alignment align = Qt::AlignLeft) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(box);
        fields->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        fields->addWidget(box, row++, 1, align);
    };
    prompt("Notice Type", types.combo);
    prompt("Notice Date", txtNoticeDate);
    prompt("Folder", Dir1, {});
    prompt("Files", File1, {});
    prompt("File to Create", txtFileName, {});
    fields->addWidget(chkFieldNames, row, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdProceed);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(fields, 1);
    all->addLayout(buttons);

    setDefaultButton(cmdProceed);
    setCancelButton(cmdCancel);
    cancelWatch_ = new core::CancelPressWatch(cmdCancel);
    // Skipped while Cancel is being pressed, so that a bad date doesn't pull the focus back from
    // the button.
    core::OnLostFocus(txtNoticeDate, [this] {
        if (!cancelWatch_->pressed() && !core::ValidateDateEntry(txtNoticeDate->text(), true))
            txtNoticeDate->setFocus();
    });
    // An empty name may be left without a message here; Proceed tests the name whether it is empty
    // or not.
    core::OnLostFocus(txtFileName, [this] {
        if (!txtFileName->text().isEmpty())
            checkFileName();
    });
    // Replaces the whole text, including a path typed by hand: a click on "may.txt" with the
    // folder "data/letters/" gives "data/letters/may.txt".
    connect(File1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { txtFileName->setText(folder_ + item->text()); });
    connect(cmdProceed, &QPushButton::clicked, this, &frmMMExportNotices::cmdProceed_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(ui::vbFormCode); });
    listFiles();
    resize(680, 420);
    setMinimumSize(size());
}

void frmMMExportNotices::onActivate() { types.loadOnce(); }

// Clears first, because the list is filled again after an export and would otherwise show names
// twice. An empty folder ends here, since QDir takes an empty path as the current directory. Files
// without the txt ending are not listed.
void frmMMExportNotices::listFiles()
{
    File1->clear();
    if (folder_.isEmpty())
        return;
    File1->addItems(QDir(folder_).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

// Reports only an invalid name, with a message and the focus put back. Whether the file exists is
// dropped here, so cmdProceed_Click has to find that out itself.
bool frmMMExportNotices::checkFileName()
{
    bool exists = false, invalid = false;
    core::ValidateFileName(platform::nativePath(txtFileName->text()), exists, invalid, true);
    if (invalid) {
        ui::MsgBox(QStringLiteral("That is not a valid file name.\nMake sure it contains no * or ? characters."),
                   ui::vbInformation);
        txtFileName->setFocus();
        return false;
    }
    return true;
}

// Each test that fails ends the click before anything is written, and the window stays as it was
// for a correction.
void frmMMExportNotices::cmdProceed_Click()
{
    if (!core::ValidateDateEntry(txtNoticeDate->text(), true)) {
        txtNoticeDate->setFocus();
        return;
    }
    if (!checkFileName())
        return;
    const int typeId = types.chosenOrAsk();
    if (typeId == 0)
        return;
    const QString path = platform::nativePath(txtFileName->text());
    bool exists = false, invalid = false;
    // Called again for its exists result, which decides whether the replace question is asked. An
    // answer other than Yes leaves the file alone.
    core::ValidateFileName(path, exists, invalid, true);
    if (exists
        && ui::MsgBox(QStringLiteral("That file already exists. Replace it?"), ui::vbYesNo | ui::vbInformation) != ui::vbYes)
        return;
    ExportResult result;
    {
        // The inner block ends the wait pointer before one of the message boxes below opens.
        ui::WaitCursor hourglass;
        result = ExportNotices(path, typeId, *core::ParseDateEntry(txtNoticeDate->text().trimmed()), chkFieldNames->isChecked());
    }
    if (!result.ok) {
        ui::MsgBox(QStringLiteral("Could not create file.\r") + result.error, ui::vbCritical);
        return;
    }
    // A new file shows up in the list only if it was written to folder_ with the txt ending.
    listFiles();
    ui::MsgBox(QStringLiteral("File has been created."), ui::vbInformation);
}

} // namespace notices
