#pragma once
// The client window's places: the country (the office's by default), the
// home county's list by country and state, the three other states' county
// lists, and the postal-code look-up of city and state. The county boxes are
// made with their page, when it is first shown: until then each load reads
// the lists as before and keeps the counties to show, and a save leaves the
// stored counties as they were.
#include "platform/db/Value.h"

class QLineEdit;

namespace db { class Recordset; }
namespace ui {
class DataCombo;
class DataSource;
class FieldBindings;
} // namespace ui

namespace clients {

class ClientMaintPlaces {
public:
    // The address boxes and county lists the places fill.
    struct Parts {
        ui::DataCombo* DataCombo2 = nullptr; // country
        QLineEdit* Text10 = nullptr; // postal code
        QLineEdit* Text12 = nullptr; // city
        QLineEdit* Text11 = nullptr; // state
        QLineEdit* Text15 = nullptr; // gender, next after the address
        ui::DataSource* adoCounties = nullptr; // four: the home county's, then the other states'
        ui::FieldBindings* fields = nullptr; // the city and state found are put through these
    };

    explicit ClientMaintPlaces(const Parts& parts);

    // The county boxes, made (on the lists' sources): they show the
    // counties of the last load, and a state left reads its county list.
    void boxesMade(ui::DataCombo* county, QLineEdit* const altStates[3], ui::DataCombo* const altCounties[3]);

    // The record's country and counties, the lists read for them.
    void show(const db::Recordset& rs);
    // OK: the country (as chosen from the list) and the counties.
    void write(db::Recordset& rs) const;

    void LoadCountyList();
    // The county list of the other state `area` (1 to 3).
    void LoadAltCountyList(int area);
    void DataCombo2_GotFocus();
    void Text10_LostFocus();

private:
    // The county list's country and region: the chosen country's region of `state`.
    db::Params countyArgs(const QString& state) const;
    // The list of the other state `area` (1 to 3) read for `state`.
    void readAltCounties(int area, const QString& state);
    // The counties of the last load in their boxes.
    void showCounties();

    Parts c_;
    ui::DataCombo* dcCounty_ = nullptr; // the boxes: null until made
    QLineEdit* txtAltState_[3] = {};
    ui::DataCombo* dcAltCounty_[3] = {};
    db::Value loadedCounties_[4]; // as shown: the home county, then the other three
};

} // namespace clients
