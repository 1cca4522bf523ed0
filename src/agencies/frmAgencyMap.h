#pragma once
// "Map to Agency": the map picture of one agency at its own size, read once
// when the window is first activated; it changes nothing.
#include "platform/ui/Form.h"

class QLabel;
class QScrollArea;

namespace agencies {

class frmAgencyMap : public ui::Form {
    Q_OBJECT
public:
    frmAgencyMap();

    int DataID() const { return dataId_; }
    void setDataID(int id) { dataId_ = id; }
    // Reads the agency's map into the picture (once per loading).
    void LoadAgencyMap();

    QLabel* imgPicture = nullptr;

protected:
    void onActivate() override;

private:
    int dataId_ = 0;
    bool mapLoaded_ = false;
};

// Loads the window (or takes the one open: it keeps its picture), gives it
// the agency and shows it.
void ShowAgencyMap(int agencyId);

} // namespace agencies
