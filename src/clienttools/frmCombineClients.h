#pragma once
// "Combine Clients": a client entered twice (the one to move) is folded into
// the other (the destination). Each box takes digits only and shows the
// client of its ID as it is typed.
#include "core/CombineWindow.h"

namespace clienttools {

class frmCombineClients : public core::CombineWindow {
    Q_OBJECT
public:
    frmCombineClients();

protected:
    QStringList linesOf(const QString& idText) override;
    bool combine(const QString& sourceText, const QString& destinationText) override;

private:
    // The box's ID, on file; refused with a message and the focus there.
    bool validId(int box, int& id);
};

} // namespace clienttools
