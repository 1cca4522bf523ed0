/*
 * Gives the shared combine window its agency wording and its two agency steps. linesOf turns the
 * text of an ID box into the lines shown for that agency, and combine passes both texts on to
 * CombineAgencyRecords, which does the work on the records. This class keeps no state of its own.
 */
#include "agencies/frmCombineAgencies.h"

#include "agencies/CombineAgencies.h"
#include "platform/ui/MsgBox.h"

namespace agencies {

namespace {

core::CombineWindow::Design design()
{
    core::CombineWindow::Design d;
    d.bottomLeft = true;
    return d;
}

} // namespace

frmCombineAgencies::frmCombineAgencies()
    : core::CombineWindow(QStringLiteral("frmCombineAgencies"),
                          {QStringLiteral("Combine Agencies"), QStringLiteral("Agency ID to move:"),
                           QStringLiteral("Destination Agency ID:"), QStringLiteral("Agency to Move "),
                           QStringLiteral("Destination Agency "), QStringLiteral("Frame1"), QStringLiteral("Frame2"),
                           QStringLiteral("SSCommand1")},
                          design())
{
}

QStringList frmCombineAgencies::linesOf(const QString& idText) { return AgencyDisplayLines(idText); }

bool frmCombineAgencies::combine(const QString& sourceText, const QString& destinationText)
{
    // An outcome other than Complete or Failed gets no message here. It returns false just as
    // Failed does, so the base window learns only whether the combine was completed.
    const CombineOutcome outcome = CombineAgencyRecords(sourceText, destinationText);
    if (outcome == CombineOutcome::Complete)
        ui::MsgBox(QStringLiteral("Combine complete."), ui::vbInformation);
    else if (outcome == CombineOutcome::Failed)
        ui::MsgBox(QStringLiteral("Combine was not successful. Try again later."), ui::vbInformation);
    return outcome == CombineOutcome::Complete;
}

} // namespace agencies
