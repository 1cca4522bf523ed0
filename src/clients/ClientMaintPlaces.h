#pragma once
// The client window's places: the country (the office's by default), the
// home county's list by country and state, the three other states' county
// lists, and the postal-code look-up of city and state.
namespace db { class Recordset; }

namespace clients {

class frmClientMaint;

class ClientMaintPlaces {
public:
    explicit ClientMaintPlaces(frmClientMaint& window);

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
    frmClientMaint& w_;
};

} // namespace clients
