#include "administration/PasswordBox.h"

#include "platform/base/PasswordHash.h"

#include <QLineEdit>

namespace administration {

namespace {

// A character nobody types: what the placeholder is made of.
constexpr QChar kMark = QChar(0xE000);
const QString kPlaceholder(8, kMark);

} // namespace

PasswordBox::PasswordBox(QLineEdit* box) : QObject(box), box_(box)
{
    // passwords are stored as hashes: the box takes any length, as the logon does
    box_->setEchoMode(QLineEdit::Password);
    connect(box_, &QLineEdit::textEdited, this, &PasswordBox::edited);
}

void PasswordBox::show(const db::Value& stored)
{
    placeholder_ = !stored.isNull() && !stored.toString().isEmpty();
    typed_ = false;
    box_->setText(placeholder_ ? kPlaceholder : QString());
}

void PasswordBox::edited(const QString& text)
{
    typed_ = true;
    if (!placeholder_)
        return;
    placeholder_ = false;
    QString typed = text;
    typed.remove(kMark);
    box_->setText(typed);
}

db::Value PasswordBox::valueToStore() const
{
    const QString text = box_->text();
    if (text.isEmpty())
        return db::Value();
    return db::Value(platform::hashPassword(text));
}

} // namespace administration
