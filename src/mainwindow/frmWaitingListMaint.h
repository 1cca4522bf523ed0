#pragma once
// The waiting-list entry window: one check-in with the person's names, the
// purpose of the visit and whom the person waits for. A new entry is written
// at once, so every workstation lists it; the entry is claimed while the
// window edits it. Process saves it, records the processing statistics,
// removes it from the list and opens the client window.
#include "core/OpenRequest.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

#include <QDateTime>
#include <QHash>
#include <QSize>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mainwindow {

class frmWaitingListMaint : public ui::Form {
    Q_OBJECT
public:
    frmWaitingListMaint();
    ~frmWaitingListMaint() override;

    // What the window is opened on; read at the first activation.
    void setOpenRequest(const core::OpenRequest& request)
    {
        addMode_ = request.addMode;
        dataId_ = request.dataId;
    }
    bool AddMode() const { return addMode_; }
    int DataID() const { return dataId_; }

    // The first activation loads the entry (later ones change nothing).
    void Form_Activate();

    // The buttons' commands.
    void OKButton_Click();
    void CancelButton_Click();
    void cmdProcess_Click();
    void cmdClearWaitingFor_Click();

    // True when the entry is shown read-only (claimed elsewhere).
    bool readOnly() const { return readOnly_; }

    QLineEdit* Text1 = nullptr; // Last Name
    QLineEdit* Text2 = nullptr; // Check-In Time
    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text4 = nullptr; // Client ID
    QLineEdit* Text5 = nullptr; // First Name
    QLineEdit* Text6 = nullptr; // Extra Info
    QLineEdit* Text7 = nullptr; // Middle Name
    QComboBox* dcPurpose = nullptr;
    QComboBox* dcWaitingFor = nullptr;
    QPushButton* cmdClearWaitingFor = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* cmdProcess = nullptr;

protected:
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void LoadRecord();
    bool createEntry();
    bool OpenEntryAndLists();
    void showEntry();
    void fillLists();
    bool IsValid();
    bool CheckPurpose();
    bool CheckWaitingFor();
    void SetClearButton();
    bool SaveRecord();
    void endWindowSession(bool commit);
    void removeProcessedEntry();

    bool addMode_ = false;
    int dataId_ = 0;
    bool loaded_ = false;
    bool readOnly_ = false;
    bool cancelling_ = false;
    bool processed_ = false;
    bool inSession_ = false;
    QSize loadedSize_;

    // the window's record (adoData1) on the window's connection
    db::Connection connection_;
    db::Recordset entry_;
    // what the text boxes showed when the entry was loaded
    QHash<QLineEdit*, QString> shown_;

    // the processed entry, for the closing step
    struct Processed {
        int id = 0;
        int clientId = 0;
        QString lastName, firstName, middleName;
    } processedEntry_;
};

} // namespace mainwindow
