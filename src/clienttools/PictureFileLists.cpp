/*
 * Ties a folder tree to a list of picture files. A folder arrives by a click in the tree or by a
 * call to setFolder; both run through setFolder, which keeps folder_, the list and the tree in
 * step.
 */
#include "clienttools/PictureFileLists.h"

#include "clienttools/PhotoFiles.h"
#include "core/WindowParts.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeView>

namespace clienttools {

PictureFileLists::PictureFileLists(QWidget* window) : QObject(window)
{
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath(QStringLiteral("/"));
    tree_ = core::Named(new QTreeView(window), "Dir1");
    tree_->setModel(folders_);
    for (int c = 1; c < folders_->columnCount(); ++c)
        tree_->hideColumn(c);
    tree_->header()->hide();
    list_ = core::Named(new QListWidget(window), "File1");
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { setFolder(folders_->filePath(index)); });
}

void PictureFileLists::setFolder(const QString& folder)
{
    folder_ = folder;
    list_->clear();
    list_->addItems(PictureFilesIn(folder));
    const QModelIndex at = folders_->index(folder);
    if (at.isValid() && tree_->currentIndex() != at) {
        // Moving the tree's current index would otherwise emit currentChanged and run setFolder a
        // second time through the constructor's connection.
        QSignalBlocker quiet(tree_->selectionModel());
        tree_->setCurrentIndex(at);
        tree_->scrollTo(at);
    }
}

QString PictureFileLists::selectedPath() const
{
    const QListWidgetItem* item = list_->currentItem();
    // An item can be current without being selected, so both are checked.
    return item && item->isSelected() ? ListedFilePath(folder_, item->text()) : QString();
}

} // namespace clienttools
