#pragma once
// The client window's duplicate checks: another client with this birthdate
// (also with first and last name exchanged) or this Social Security Number,
// and the offer to combine the two either way.
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace ui {
class DataCombo;
class DataSource;
} // namespace ui

namespace clients {

struct DuplicateClient;

class ClientMaintDuplicates {
public:
    // The boxes the checks read, and what a combine asks of the window.
    struct Parts {
        QWidget* window = nullptr;
        ui::DataCombo* DataCombo1 = nullptr; // client type
        QLineEdit* txtSSN = nullptr;
        QLineEdit* Text1 = nullptr; // first name
        QLineEdit* Text2 = nullptr; // last name
        QLineEdit* Text15 = nullptr; // gender
        QLineEdit* Text16 = nullptr; // birthdate
        QWidget* OkButton = nullptr;
        ui::DataSource* adoClient = nullptr; // reports a failed look-up
        std::function<int()> clientId;
        std::function<bool()> birthdateValid;
        std::function<void()> abandonEdit;
        // shows the client from the window's next activation, then activates it
        std::function<void(int)> showClient;
        std::function<bool()> isLoaded;
    };

    explicit ClientMaintDuplicates(Parts parts);

    void CheckDuplicateBirthdate();
    void CheckDuplicateSSN();

private:
    // Shows the other client and offers the combine both ways; true when
    // the two were combined (the window then shows the surviving client).
    bool offerCombine(const QString& firstLine, const DuplicateClient& other, const QString& declined, QWidget* focusAfter);
    void combineWith(int otherId, bool intoOther, QWidget* focusAfter);

    Parts c_;
};

} // namespace clients
