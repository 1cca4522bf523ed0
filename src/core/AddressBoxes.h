#pragma once
// The address boxes of a detail window over the system database: leaving
// the postal code fills the city and the state, the county list follows
// the country and the state, and an empty country box takes the default
// country. Nothing is read from the system database while it was not found
// at start-up.
#include "platform/ui/DataSource.h"

#include <QObject>

class QLineEdit;

namespace ui {
class DataCombo;
class FieldBindings;
} // namespace ui

namespace core {

class AddressBoxes : public QObject {
public:
    struct Boxes {
        ui::DataCombo* country = nullptr;
        QLineEdit* postalCode = nullptr;
        QLineEdit* city = nullptr;
        QLineEdit* state = nullptr;
        ui::DataCombo* county = nullptr;
        // Where the focus goes after a look-up; null: the county box.
        QWidget* afterLookUp = nullptr;
        // Look up whenever the city is empty, an empty code too, but only
        // with a country chosen.
        bool lookUpWhileCityEmpty = false;
        bool defaultCountryOnFocus = true;
    };
    // `fields` are the window's bindings, which hold the country's value.
    AddressBoxes(const Boxes& boxes, ui::FieldBindings& fields, QObject* parent);

    // The county list of the chosen country and the state box's region.
    void LoadCountyList();
    // Leaving the postal code: a code on file fills the city and the state
    // (an unknown one empties both) when the city is empty; then the county
    // (or the box the window names).
    void PostalCodeLeft();
    // The country box gets the focus: empty, it takes the default country.
    void CountryFocused();

    // The chosen country's ID (0 when none).
    int countryId() const;
    ui::DataSource& counties() { return adoCounties_; }

private:
    Boxes boxes_;
    ui::FieldBindings& fields_;
    ui::DataSource adoCounties_{QStringLiteral("adoCounties")};
};

} // namespace core
