#pragma once
// The client window's duplicate checks: another client with this birthdate
// (also with first and last name exchanged) or this Social Security Number,
// and the offer to combine the two either way.
#include <QString>

class QWidget;

namespace clients {

class frmClientMaint;
struct DuplicateClient;

class ClientMaintDuplicates {
public:
    explicit ClientMaintDuplicates(frmClientMaint& window) : w_(window) {}

    void CheckDuplicateBirthdate();
    void CheckDuplicateSSN();

private:
    // Shows the other client and offers the combine both ways; true when
    // the two were combined (the window then shows the surviving client).
    bool offerCombine(const QString& firstLine, const DuplicateClient& other, const QString& declined, QWidget* focusAfter);
    void combineWith(int otherId, bool intoOther, QWidget* focusAfter);

    frmClientMaint& w_;
};

} // namespace clients
