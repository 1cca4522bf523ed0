#pragma once
// The user window's password box: masked, of any length, never
// showing a stored password. While a password is stored it holds a fixed
// placeholder (neither the password nor its length); typing replaces the
// placeholder, emptying the box removes the password, leaving it keeps the
// stored one.
#include "platform/db/Value.h"

#include <QObject>

class QLineEdit;

namespace administration {

class PasswordBox : public QObject {
public:
    explicit PasswordBox(QLineEdit* box);

    // Shows what is stored: the placeholder for a password, empty for none.
    void show(const db::Value& stored);
    // True when OK stores a new value (valueToStore): something was typed.
    bool changed() const { return typed_ && !placeholder_; }
    // Null for no password, else the hash of the typed text.
    db::Value valueToStore() const;
    bool showsPlaceholder() const { return placeholder_; }

private:
    void edited(const QString& text);

    QLineEdit* box_;
    bool placeholder_ = false;
    bool typed_ = false;
};

} // namespace administration
