#pragma once
// The locate-database dialog: the person points to the folder that holds a
// database file that cannot be found (browsing the mounted volumes, or
// letting Locate search them), or creates a new installation in a folder.
// OK stores the folder and rebuilds the data-location values; Cancel ends
// the program; closing it otherwise changes nothing.
#include "core/RunWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace startup {

class GetDataPath : public core::RunWindow {
    Q_OBJECT
public:
    GetDataPath();

    QString dbFile; // the file sought; folders in front of the name are dropped
    QString dbApp;  // the product code, "CV" when empty

    QComboBox* Drive1;
    QListWidget* Dir1;
    QListWidget* File1;
    QLineEdit* txtDataPath;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdLocate;
    QPushButton* cmdCDInstall; // "create a new installation here"
    QCheckBox* chkHidden;      // Dir1 lists hidden folders too

    // Shows the folder in Dir1 and its matching files in File1; the data
    // path is the folder when the sought file is there, else empty.
    void setFolder(const QString& folder);
    QString currentFolder() const { return folder_; }

    // The searches of Locate on one volume: 1 when a folder was chosen.
    // Folders in `skip` (offered already) are not offered again.
    int SearchDriveForData(const QString& drive, const QStringList& skip = {});

    // Prepares the window for dbFile (done before it is shown, else at the
    // first activation).
    void prepare();

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdLocate_Click();
    void cmdCDInstall_Click();
    void setButtonsEnabled(bool enabled);
    void selectFolder(const QString& folder);
    // "Found one copy at ..."; Yes selects the folder.
    bool offerCopy(const QString& folder, const QString& drive);
    // One copy or several found on a volume (or in the default data folder):
    // offered one by one with their owners; 1 when one was chosen.
    // The folders under root that hold the data; a close meanwhile ends the search.
    QStringList searchFolders(const QString& root);
    int offerCopies(const QStringList& found, const QString& drive);
    // A found folder as the messages name it: with the account that owns it.
    QString copyText(const QString& folder) const;
    bool systemSought() const;
    bool okForSystemDatabase(const QString& folder);

    void onActivate() override;

    bool activated_ = false;
    QString folder_;
};

} // namespace startup
