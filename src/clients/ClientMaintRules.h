#pragma once
// The client window's entry rules: what its boxes do to typed text (proper
// case, upper case, digits only), the checks when a box is left (birthdate,
// Social Security Number, education level) and the boxes that select their
// text when entered.
#include <QObject>

#include <functional>

class QLineEdit;

namespace ui {
class DataCombo;
}

namespace clients {

class ClientMaintRules : public QObject {
public:
    // The boxes the rules watch, and what leaving them asks of the window.
    struct Parts {
        QWidget* window = nullptr; // its line boxes get the typing rules
        QLineEdit* Text16 = nullptr; // birthdate
        QLineEdit* txtSSN = nullptr;
        QLineEdit* Text4 = nullptr; // education level
        QLineEdit* Text18 = nullptr; // employer phone extension
        ui::DataCombo* DataCombo1 = nullptr; // client type
        std::function<bool()> cancelPressed;
        std::function<bool()> ssnValid;
        std::function<void()> showSSNOptions;
        std::function<void()> checkDuplicateBirthdate;
        std::function<void()> checkDuplicateSSN;
    };

    explicit ClientMaintRules(Parts parts);

    // A line box of the window made since (its page made when first shown)
    // gets its typing rule.
    void boxMade(QLineEdit* box);

    void Text16_LostFocus();
    void txtSSN_LostFocus();
    void Text4_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Parts c_;
};

} // namespace clients
