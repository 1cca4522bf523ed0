#pragma once
// The data-location part of the options window: the four folder boxes, the
// laptop tick and a folder view in place of the drive, directory and file
// lists. A click on a folder puts it into the box that last had the focus;
// the file list shows the file that box expects (letter case aside).
#include "administration/DataLocations.h"

#include <QObject>

class QCheckBox;
class QFileSystemModel;
class QGroupBox;
class QLineEdit;
class QListView;
class QTreeView;

namespace administration {

class DataLocationBoxes : public QObject {
public:
    explicit DataLocationBoxes(QWidget* window);

    QGroupBox* frame() const { return frame_; }
    QLineEdit* txtDBLocation;
    QLineEdit* txtRemoteDBLocation;
    QLineEdit* txtCommonLocation;
    QLineEdit* txtKXLocation;
    QCheckBox* chkLaptop;
    QTreeView* Dir1;
    QListView* File1;

    // Reads the stored values into the boxes (and the session's folders).
    void load();
    // What the boxes hold.
    DataLocationValues values() const;
    // A folder chosen in the view goes into the focused box.
    void folderClicked(const QString& folder);
    // The box that last had the focus (none before the first).
    QLineEdit* focusedBox() const { return focused_; }

private:
    void boxEntered(QLineEdit* box);
    void showFolder(const QString& folder);

    QGroupBox* frame_;
    QFileSystemModel* folders_;
    QFileSystemModel* files_;
    QLineEdit* focused_ = nullptr;
};

} // namespace administration
