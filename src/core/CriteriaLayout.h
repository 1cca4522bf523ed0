#pragma once
// The layout of a small criteria window: its fields, then Proceed and
// Cancel.
class QLayout;
class QPushButton;

namespace ui {
class Form;
}

namespace core {

// `fields` at the top, `proceed` and `cancel` at the bottom right, the one
// the default button and the other Esc's.
void FieldsOverProceedAndCancel(ui::Form* form, QLayout* fields, QPushButton* proceed, QPushButton* cancel);

} // namespace core
