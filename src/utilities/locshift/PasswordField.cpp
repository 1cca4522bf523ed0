#include "utilities/locshift/PasswordField.h"

#include <QLineEdit>

namespace locshift {

namespace {

// A character nobody types: what the placeholder is made of.
constexpr QChar kMark = QChar(0xE000);
const QString kPlaceholder(8, kMark);

} // namespace

PasswordField::PasswordField(QLineEdit* box) : QObject(box), box_(box)
{
    box_->setEchoMode(QLineEdit::Password);
    connect(box_, &QLineEdit::textEdited, this, &PasswordField::edited);
}

void PasswordField::show(bool stored)
{
    placeholder_ = stored;
    typed_ = false;
    box_->setText(stored ? kPlaceholder : QString());
}

void PasswordField::edited(const QString& text)
{
    typed_ = true;
    if (!placeholder_)
        return;
    placeholder_ = false;
    QString typed = text;
    typed.remove(kMark);
    box_->setText(typed);
}

PasswordEntry PasswordField::entry() const
{
    if (!typed_)
        return {};
    return {true, box_->text()};
}

} // namespace locshift
