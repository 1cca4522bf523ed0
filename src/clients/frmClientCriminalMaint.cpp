/*
 * Sets up the dated entry dialog for a client's criminal history: the constructor describes the
 * table, the charge list, the parent client and the captions, and the base class does the work
 * from that description.
 */
#include "clients/frmClientCriminalMaint.h"

namespace clients {

// Designated initializers must keep the order in which the structure declares its members, so a
// new entry can't be put just anywhere. The date may stay empty here, as dateRequired is false.
frmClientCriminalMaint::frmClientCriminalMaint()
    : core::DatedEntryDialog({.name = QStringLiteral("frmClientCriminalMaint"),
                              .table = QStringLiteral("Client Criminal History"),
                              .title = QStringLiteral("Client Criminal History Entry"),
                              .idPrompt = QStringLiteral("ID"),
                              .listControl = QStringLiteral("adoOffenses"),
                              .listTable = QStringLiteral("Court Charges"),
                              .listField = QStringLiteral("Description"),
                              .listColumn = QStringLiteral("Court Charge ID"),
                              .listPrompt = QStringLiteral("Charge"),
                              .listWidth = 200,
                              .parent = core::Parent::ClientID,
                              .parentColumn = QStringLiteral("Client ID"),
                              .newCaption = QStringLiteral("New Detail for Client's Criminal History"),
                              .caption = QStringLiteral("Criminal History Detail for Client"),
                              .claimField = QStringLiteral("Client ID"),
                              .dateRequired = false,
                              .stampKey = true})
{
    // The controls must be made before fitFirstSize, which measures the window with them in place.
    makeDated();
    fitFirstSize();
}

frmClientCriminalMaint::~frmClientCriminalMaint() = default;

} // namespace clients
