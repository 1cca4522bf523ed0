#pragma once
// The search row of a list window searched by what is typed: "Search For:"
// in bold over the search box, the button that runs the search (the
// window's default button) and a hidden Close that only Esc reaches.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Form;
}

namespace core {

// A list window holds the row by deriving from it.
struct SearchRow {
    // Makes the row on `form`, its search button "Refresh" named
    // `refreshName`, which it returns. Close unloads the window.
    QPushButton* makeSearchRow(ui::Form* form, const QString& refreshName);
    // The search box shows `hint`, selected, so that typing replaces it.
    void showSearchHint(const char* hint);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace core
