#pragma once
// "Transfer Client to Remote": the laptop's client beside the office's client
// of the same ID; Add sends it as a new client, Replace overwrites the
// office's, Cancel closes.
#include "core/CriteriaLayout.h"
#include "core/RunWindow.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace clienttools {

struct ClientBlock;

class frmTransferClient : public core::RunWindow, public core::ProceedAndCancel {
    Q_OBJECT
public:
    frmTransferClient();

    int DataID() const { return dataId_; }
    // Sets the client and shows the comparison for it (again when the window
    // is open on another client, so Add and Replace copy the one shown).
    void setDataID(int id);

    void ShowTransferComparison();
    void cmdProceed_Click();
    void cmdReplace_Click();

    QLabel* lblPrompt[22] = {};
    QLabel* lblLocal = nullptr;
    QLabel* lblRemote = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblAddress[8] = {};
    QPushButton* cmdReplace = nullptr;

private:
    // One frame: its address labels from `address`, its prompts from
    // `prompts` (0 local, 10 remote: the captions and values of SSN, birth
    // date and the stamps).
    QGroupBox* makeFrame(const char* title, const char* name, int address, int prompts);
    void fill(const ClientBlock& b, int address, int prompts);
    void clearValues();

    int dataId_ = 0;
    QString remoteFile_;
    bool remoteOpen_ = false;
};

} // namespace clienttools
