#pragma once
// The waiting-list entry window: one check-in with the person's names, the
// purpose of the visit and whom the person waits for. A new entry is written
// at once, so every workstation lists it; the entry is claimed while the
// window edits it. Process saves it, records the processing statistics,
// removes it from the list and opens the client window.
#include "core/DetailWindowBase.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QSize>

#include <optional>

class QComboBox;
class QLineEdit;

namespace mainwindow {

// On core::DetailWindowBase: the entry is opened with its claim only (no
// record lock), and the text boxes write what the user changed.
class frmWaitingListMaint : public core::DetailWindowBase {
    Q_OBJECT
public:
    frmWaitingListMaint();
    ~frmWaitingListMaint() override;

    void cmdProcess_Click();
    void cmdClearWaitingFor_Click();

    // True when the entry is shown read-only (claimed elsewhere).
    bool readOnly() const { return edit_.recordset() && !edit_.editable(); }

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
    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override;
    void writeUnbound(db::Recordset& rs) override;
    void MakeReadOnly() override;
    void onUnload() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void connectChecks();
    void fillLists();
    void showEntry(const db::Recordset& rs);
    bool CheckPurpose();
    bool CheckWaitingFor();
    void SetClearButton();
    // Removes the processed entry; answers its row as it was (none when it
    // could not be read or removed).
    db::ResultTable removeProcessedEntry();

    QSize loadedSize_;
    // what the text boxes showed when the entry was loaded
    QHash<QLineEdit*, QString> shown_;

    // the processed entry, for the closing step
    struct Processed {
        int id = 0;
        int clientId = 0;
        QString lastName, firstName, middleName;
        qint64 statsId = 0; // its statistics row, when one was written
    };
    std::optional<Processed> processed_;
};

} // namespace mainwindow
