#pragma once
// The handlers of single fields of the agency window: names and addresses
// in proper case, the sort name from the name, city and state from the
// postal code, the county lists of the country and state, the checks when a
// date or the e-mail box is left, digits only in the extension, the default
// country and the alternate county's Clear button.
#include <QObject>

namespace agencies {

class frmAgencyMaint;

class AgencyFieldRules : public QObject {
    Q_OBJECT
public:
    explicit AgencyFieldRules(frmAgencyMaint& window);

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

    frmAgencyMaint& w_;
};

} // namespace agencies
