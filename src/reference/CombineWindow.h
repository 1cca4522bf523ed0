#pragma once
// The combine windows of the reference tables ("Combine Jurisdictions",
// "Combine Probation Officers") on core's combine window.
#include "core/CombineWindow.h"
#include "reference/CombineRecords.h"

namespace reference {

class CombineWindow : public core::CombineWindow {
    Q_OBJECT
protected:
    CombineWindow(const QString& name, CombineKind kind, const Texts& texts, const Design& design);

    QStringList linesOf(const QString& idText) override;
    bool combine(const QString& sourceText, const QString& destinationText) override;

private:
    CombineKind kind_;
};

class frmCombineJurisdictions : public CombineWindow {
    Q_OBJECT
public:
    frmCombineJurisdictions();
};

class frmCombineProbationOfficers : public CombineWindow {
    Q_OBJECT
public:
    frmCombineProbationOfficers();
};

} // namespace reference
