#pragma once
// A server password box: masked, and never showing a stored password. While
// a password is stored it holds a fixed placeholder (neither the password
// nor its length); typing replaces the placeholder, and a box left as it
// was keeps the stored password.
#include "utilities/locshift/LocshiftSettings.h"

#include <QObject>

class QLineEdit;

namespace locshift {

class PasswordField : public QObject {
public:
    explicit PasswordField(QLineEdit* box);

    // Shows the placeholder when a password is stored, else an empty box.
    void show(bool stored);
    // Left as it was, or typed (with what was typed).
    PasswordEntry entry() const;
    bool showsPlaceholder() const { return placeholder_; }

private:
    void edited(const QString& text);

    QLineEdit* box_;
    bool placeholder_ = false;
    bool typed_ = false;
};

} // namespace locshift
