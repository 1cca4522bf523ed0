#include "administration/PasswordBox.h"

#include "platform/base/PasswordHash.h"

#include <QLineEdit>

namespace administration {

namespace {

constexpr int kMaxLength = 8;
// A character nobody types: what the placeholder is made of.
constexpr QChar kMark = QChar(0xE000);
const QString kPlaceholder(kMaxLength, kMark);

} // namespace

PasswordBox::PasswordBox(QLineEdit* box) : QObject(box), box_(box)
{
    box_->setEchoMode(QLineEdit::Password);
    box_->setMaxLength(kMaxLength);
    connect(box_, &QLineEdit::textEdited, this, &PasswordBox::edited);
}

void PasswordBox::show(const db::Value& stored)
{
    placeholder_ = !stored.isNull() && !stored.toString().isEmpty();
    typed_ = false;
    // room for what is typed beside the placeholder, which the first edit takes out
    box_->setMaxLength(placeholder_ ? 2 * kMaxLength : kMaxLength);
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
    box_->setMaxLength(kMaxLength);
    box_->setText(typed.left(kMaxLength));
}

db::Value PasswordBox::valueToStore() const
{
    const QString text = box_->text();
    if (text.isEmpty())
        return db::Value();
    return db::Value(platform::hashPassword(text));
}

} // namespace administration
