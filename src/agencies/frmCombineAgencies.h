#pragma once
// "Combine Agencies": an agency entered twice (the one to move) is folded
// into the other (the destination). Each box takes digits only and shows
// the agency of its ID as it is typed.
#include "core/CombineWindow.h"

namespace agencies {

class frmCombineAgencies : public core::CombineWindow {
    Q_OBJECT
public:
    frmCombineAgencies();

    void CombineAgencies() { cmdProceed_Click(); }

protected:
    QStringList linesOf(const QString& idText) override;
    bool combine(const QString& sourceText, const QString& destinationText) override;
};

} // namespace agencies
