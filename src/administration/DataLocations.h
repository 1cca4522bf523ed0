#pragma once
// This workstation's data locations in the settings store, and the
// session's folder values that follow from them.
#include <QString>

namespace administration {

struct DataLocationValues {
    QString data;   // "CV" \ "Data" \ "CV Data Path"
    QString remote; // "Remote CV Data Path"
    QString common; // "CV Common Path"
    QString system; // "KX" \ "Data" \ "KX Data Path"
    bool laptop = false; // "Vantrel Software" \ "Settings" \ "Laptop" is exactly "Yes"
};

// A folder value ends in "/" ("\" read as "/"); an empty one stays empty.
QString FolderValue(const QString& folder);

// Reads the stored values (folders completed with "/") and sets the
// session's data folder, main file and system database values from them.
DataLocationValues ReadDataLocations();

// Completes the folders with "/" and stores every value; an empty data
// folder (or a lone "/") is not stored, with "ERROR CV-1: ..." said.
void SaveDataLocations(DataLocationValues& values);

// The session's folder and file values from saved values: the data folder
// (the remote one in laptop mode; an empty one leaves them as they were)
// and the system database. The connections stay as they are.
void ApplyDataLocations(const DataLocationValues& values);

} // namespace administration
