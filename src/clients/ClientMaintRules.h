#pragma once
// The client window's entry rules: what its boxes do to typed text (proper
// case, upper case, digits only), the checks when a box is left (birthdate,
// Social Security Number, education level) and the boxes that select their
// text when entered.
#include <QObject>

namespace clients {

class frmClientMaint;

class ClientMaintRules : public QObject {
public:
    explicit ClientMaintRules(frmClientMaint& window);

    void Text16_LostFocus();
    void txtSSN_LostFocus();
    void Text4_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmClientMaint& w_;
};

} // namespace clients
