/*
 * Builds the file number frame and keeps its tick box and counter in step. The constructor only
 * creates the controls; showForInstallation must run before SetFileNumberControls has any effect,
 * since the flag it reads starts as false. A click on the box may first fetch a starting number
 * and then goes through the same enabling step.
 */
#include "codetables/FileNumberControls.h"

#include "codetables/TypeCodes.h"
#include "core/SettingsReaders.h"
#include "core/TypingRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace codetables {

// The code is kept as a function and not as text, because the letter can change while the window
// is open. The frame belongs to the window and the controls to the frame, so Qt deletes them
// together.
FileNumberControls::FileNumberControls(QWidget* window, std::function<QString()> code) : QObject(window), code_(std::move(code))
{
    frmFileNumberInfo = new QGroupBox(QStringLiteral("File Number Assignments "), window);
    frmFileNumberInfo->setObjectName(QStringLiteral("frmFileNumberInfo"));
    chkAutoAssign = new QCheckBox(QStringLiteral("Auto Assign File Numbers"), frmFileNumberInfo);
    chkAutoAssign->setObjectName(QStringLiteral("chkAutoAssign"));
    Text5 = new QLineEdit(frmFileNumberInfo);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setMaxLength(10);
    core::SetTypingRule(Text5, core::TypingRule::Digits);
    auto* label = new QLabel(QStringLiteral("Last File Number Assigned"), frmFileNumberInfo);
    label->setBuddy(Text5);
    auto* layout = new QGridLayout(frmFileNumberInfo);
    layout->addWidget(chkAutoAssign, 0, 0, 1, 2);
    layout->addWidget(label, 1, 0);
    layout->addWidget(Text5, 1, 1);
    // clicked is sent for the user's clicks and not for setChecked, so code that loads a record
    // must call SetFileNumberControls itself.
    connect(chkAutoAssign, &QCheckBox::clicked, this, &FileNumberControls::chkAutoAssign_Click);
}

void FileNumberControls::showForInstallation()
{
    used_ = core::SettingOr(false, core::GetUseFileNumber);
    frmFileNumberInfo->setVisible(used_);
}

void FileNumberControls::SetFileNumberControls()
{
    if (!used_)
        return;
    // A box that is ticked but disabled matches neither branch, and the counter then stays as it
    // is.
    if (chkAutoAssign->isChecked() && chkAutoAssign->isEnabled()) {
        Text5->setEnabled(true);
    } else if (!chkAutoAssign->isChecked()) {
        Text5->setText(QStringLiteral("0"));
        Text5->setEnabled(false);
    }
}

void FileNumberControls::chkAutoAssign_Click()
{
    // This comes before the enabling step and only replaces a 0, so a counter already set is kept.
    // With a highest number of 57 the box shows 57; a failed read leaves the 0.
    if (chkAutoAssign->isChecked() && Text5->text().trimmed() == QStringLiteral("0")) {
        if (const std::optional<int> highest = HighestFileNumber(code_()))
            Text5->setText(QString::number(*highest));
    }
    SetFileNumberControls();
}

} // namespace codetables
