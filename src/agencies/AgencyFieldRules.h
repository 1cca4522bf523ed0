#pragma once
// The handlers of single fields of the agency window: names and addresses
// in proper case, the sort name from the name, city and state from the
// postal code, the county lists of the country and state, the checks when a
// date or the e-mail box is left, digits only in the extension, the default
// country and the alternate county's Clear button.
#include "agencies/AgencyFieldBoxes.h"

#include <QObject>

#include <functional>

namespace ui {
class FieldBindings;
}

namespace agencies {

class AgencyFieldRules : public QObject {
    Q_OBJECT
public:
    // What the rules ask of the window.
    struct Steps {
        ui::FieldBindings* fields = nullptr; // the city and state found are put through these
        std::function<bool()> cancelPressed;
        std::function<void()> checkEMail;
        std::function<void()> enableClearAltCounty;
        std::function<void()> showInactiveDate;
    };

    // `boxes` outlive the rules (the window's own, a child of `window`).
    AgencyFieldRules(QWidget* window, AgencyFieldBoxes& boxes, Steps steps);

    void Text8_LostFocus();
    void Text10_LostFocus();
    void RefreshCountyList();
    void RefreshAltCountyList();
    void cmdClearAltCounty1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The counties of the country and of the region named by `state`.
    QString countyQuery(const QString& state) const;
    int countryId() const;

    AgencyFieldBoxes& c_;
    Steps host_;
};

} // namespace agencies
