#pragma once
// The folder tree and the picture file list of the picture windows: the
// folder chosen in the tree lists its picture files.
#include "core/PictureRequest.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

#include <QObject>
#include <QString>

class QFileSystemModel;
class QListWidget;
class QTreeView;
class QWidget;

namespace clienttools {

class PictureFileLists : public QObject {
public:
    // Makes the tree "Dir1" and the list "File1" on `window`.
    explicit PictureFileLists(QWidget* window);

    QTreeView* tree() const { return tree_; }
    QListWidget* list() const { return list_; }
    // Lists the picture files of `folder` and shows it chosen in the tree.
    void setFolder(const QString& folder);
    const QString& folder() const { return folder_; }
    // The path of the file selected in the list; "" when none is.
    QString selectedPath() const;

private:
    QFileSystemModel* folders_;
    QTreeView* tree_;
    QListWidget* list_;
    QString folder_;
};

// Opens the one window W on a request (an open one takes the new request in
// full and comes to the front).
template <class W> void ShowPictureWindow(const core::PictureRequest& request)
{
    ui::WaitCursor hourglass;
    W& w = ui::form<W>();
    w.setRequest(request);
    ui::bringToFront(w);
}

} // namespace clienttools
