/*
 * Lays out a prompt with OK and Cancel beside it and a line box below; text() gives the line's
 * content whichever button closed the dialog, so only the dialog's result tells OK from Cancel.
 */
#include "platform/ui/InputBoxDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

InputBoxDialog::InputBoxDialog(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent)
    : QDialog(parent)
    , lblPrompt_(new QLabel(this))
    , txtInput_(new QLineEdit(this))
    , cmdOK_(new QPushButton(tr("OK"), this))
    , cmdCancel_(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(title);
    lblPrompt_->setObjectName(QStringLiteral("lblPrompt"));
    // Without this the label would guess the format and could draw a prompt that looks like HTML
    // as rich text.
    lblPrompt_->setTextFormat(Qt::PlainText);
    lblPrompt_->setWordWrap(true);
    lblPrompt_->setText(prompt);
    lblPrompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtInput_->setObjectName(QStringLiteral("txtInput"));
    txtInput_->setText(defaultText);
    // The default text is selected so that typing replaces it.
    txtInput_->selectAll();
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblPrompt_, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(txtInput_, 1, 0, 1, 2);
    // Column 0 and row 0 take the spare room, so a larger dialog gives its space to the prompt.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    setMinimumWidth(360);

    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    txtInput_->setFocus();
}

QString InputBoxDialog::text() const { return txtInput_->text(); }

} // namespace ui
