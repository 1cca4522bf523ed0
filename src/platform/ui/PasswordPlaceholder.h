#pragma once
// A masked password box that never shows a stored password. While one is
// stored the box holds a fixed placeholder (neither the password nor its
// length); typing replaces the placeholder, and a box left as it was keeps
// the stored password.
#include <QObject>
#include <QString>

class QLineEdit;

namespace ui {

class PasswordPlaceholder : public QObject {
public:
    explicit PasswordPlaceholder(QLineEdit* box);

    // The placeholder when a password is stored, else an empty box.
    void show(bool stored);
    // Something was typed since show (the placeholder is then gone).
    bool typed() const { return typed_; }
    bool showsPlaceholder() const { return placeholder_; }
    // What was typed (empty while the placeholder stands).
    QString text() const;

private:
    void edited(const QString& text);

    QLineEdit* box_;
    bool placeholder_ = false;
    bool typed_ = false;
};

} // namespace ui
