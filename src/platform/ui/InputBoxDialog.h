#pragma once
// The dialog of InputBox: a prompt, one line of text, OK and Cancel.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class InputBoxDialog : public QDialog {
    Q_OBJECT
public:
    InputBoxDialog(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* lblPrompt_;
    QLineEdit* txtInput_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

} // namespace ui
