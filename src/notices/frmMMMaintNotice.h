#pragma once
// "Mail Merge Notice Detail": one notice's letter data (names, addresses,
// officer, office, dates and hours) under the record lock and the claim.
#include "core/TableDetailWindow.h"

namespace notices {

class frmMMMaintNotice : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmMMMaintNotice();

    QLineEdit* Text[19] = {}; // Text1 .. Text18 (Text[0] unused)
    QLabel* Label4[4] = {};

protected:
    bool ValidateRecord() override;
    void recordOpened() override;
    void writeUnbound(db::Recordset& row) override;

private:
    bool checkDate(int box);
};

} // namespace notices
