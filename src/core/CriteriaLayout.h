#pragma once
// The layout of a small criteria window: its fields, then Proceed and
// Cancel.
#include <QString>

class QLayout;
class QPushButton;
class QWidget;

namespace ui {
class Form;
}

namespace core {

// The Proceed and Cancel buttons of a window that runs something, named
// cmdProceed and cmdCancel. A window holds them by deriving from it.
struct ProceedAndCancel {
    QPushButton* cmdProceed = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Makes both on `parent` (MakeButton) with their captions.
    void makeProceedAndCancel(QWidget* parent, const QString& proceedText = QStringLiteral("&Proceed"),
                              const QString& cancelText = QStringLiteral("Cancel"));
};

// `fields` at the top, Proceed and Cancel at the bottom right, the one the
// default button and the other Esc's.
void FieldsOverProceedAndCancel(ui::Form* form, QLayout* fields, const ProceedAndCancel& buttons);

} // namespace core
