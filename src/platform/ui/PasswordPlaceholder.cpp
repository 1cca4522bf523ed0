/*
 * Stands eight marks in for a stored password and, at the first edit, strips them so that just the
 * typed characters stay.
 */
#include "platform/ui/PasswordPlaceholder.h"

#include <QLineEdit>

namespace ui {

namespace {

// A character nobody types: what the placeholder is made of.
constexpr QChar kMark = QChar(0xE000);
const QString kPlaceholder(8, kMark);

} // namespace

PasswordPlaceholder::PasswordPlaceholder(QLineEdit* box) : QObject(box), box_(box)
{
    box_->setEchoMode(QLineEdit::Password);
    connect(box_, &QLineEdit::textEdited, this, &PasswordPlaceholder::edited);
}

void PasswordPlaceholder::show(bool stored)
{
    placeholder_ = stored;
    typed_ = false;
    box_->setText(stored ? kPlaceholder : QString());
}

QString PasswordPlaceholder::text() const { return placeholder_ ? QString() : box_->text(); }

void PasswordPlaceholder::edited(const QString& text)
{
    typed_ = true;
    if (!placeholder_)
        return;
    placeholder_ = false;
    QString typed = text;
    typed.remove(kMark);
    // setText does not emit textEdited, so edited is not entered again. Typing "a" after the eight
    // marks leaves "a"; deleting one mark leaves an empty box.
    box_->setText(typed);
}

} // namespace ui
