/*
 * Connects core's combine window to the record functions through two overrides, one that supplies
 * the display lines for an ID and one that runs the combine. The two concrete windows add no
 * behaviour: they pass their name, kind, texts and design to the shared constructor.
 */
#include "reference/CombineWindow.h"

namespace reference {

namespace {

// The kinds differ only in the number of lines, what Enter does and the bottomLeft setting.
core::CombineWindow::Design designOf(CombineKind kind)
{
    core::CombineWindow::Design d;
    d.arrangement = decltype(d.arrangement)::Stacked;
    // Must match the line count in kindOf, because RecordDisplayLines returns that many entries.
    d.lines = kind == CombineKind::Jurisdictions ? 6 : 7;
    d.enter = kind == CombineKind::Jurisdictions ? decltype(d.enter)::Cancels : decltype(d.enter)::Proceeds;
    d.controlKeysBeep = true;
    d.emptiedBoxClears = false;
    d.smallest = QSize(536, 312);
    d.bottomLeft = kind == CombineKind::Jurisdictions;
    return d;
}

} // namespace

CombineWindow::CombineWindow(const QString& name, CombineKind kind, const Texts& texts, const Design& design)
    : core::CombineWindow(name, texts, design), kind_(kind)
{
}

QStringList CombineWindow::linesOf(const QString& idText) { return RecordDisplayLines(kind_, idText); }

// NotDone and Refused both become false, so the base window cannot tell them apart.
bool CombineWindow::combine(const QString& sourceText, const QString& destinationText)
{
    return CombineRecords(kind_, sourceText, destinationText) == CombineOutcome::Complete;
}

// The texts are filled in by position, so their order must follow the members of Texts.
frmCombineJurisdictions::frmCombineJurisdictions()
    : CombineWindow(QStringLiteral("frmCombineJurisdictions"), CombineKind::Jurisdictions,
                    {QStringLiteral("Combine Jurisdictions"), QStringLiteral("Jurisdiction ID to move:"),
                     QStringLiteral("Destination Jurisdiction ID:"), QStringLiteral("Jurisdiction to Move "),
                     QStringLiteral("Destination Jurisdiction"), QStringLiteral("Frame1"), QStringLiteral("Frame2"),
                     QStringLiteral("SSCommand1")},
                    designOf(CombineKind::Jurisdictions))
{
}

frmCombineProbationOfficers::frmCombineProbationOfficers()
    : CombineWindow(QStringLiteral("frmCombineProbationOfficers"), CombineKind::ProbationOfficers,
                    {QStringLiteral("Combine Probation Officers"), QStringLiteral("Probation Officer ID to move:"),
                     QStringLiteral("Destination Probation Officer ID:"), QStringLiteral("Probation Officer to Move "),
                     QStringLiteral("Destination Probation Officer "), QStringLiteral("Frame3"), QStringLiteral("Frame1"),
                     QStringLiteral("cmdCancel")},
                    designOf(CombineKind::ProbationOfficers))
{
}

} // namespace reference
