/*
 * Builds the data-location controls of a window and keeps a folder tree, a file list and four text
 * boxes in step. Entering a box records it as the target and sets the file list's name filter;
 * clicking a folder then lists its files and writes its path into that box. Loading fills the
 * boxes from the stored values, and values() hands back the current texts without saving anything.
 * Two separate file system models feed the views, one limited to folders and one to files.
 */
#include "administration/DataLocationBoxes.h"

#include "core/FocusEvents.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>

namespace administration {

DataLocationBoxes::DataLocationBoxes(QWidget* window)
    : QObject(window), frame_(new QGroupBox(QStringLiteral("Data Locations"), window))
{
    // Each box reports its own focus through this lambda, which captures the pointer by value
    // because b is gone once the lambda returns.
    auto box = [this](const char* name) {
        auto* b = new QLineEdit(frame_);
        b->setObjectName(QString::fromLatin1(name));
        core::OnFocusIn(b, [this, b] { boxEntered(b); });
        return b;
    };
    txtDBLocation = box("txtDBLocation");
    txtRemoteDBLocation = box("txtRemoteDBLocation");
    txtCommonLocation = box("txtCommonLocation");
    txtKXLocation = box("txtKXLocation");
    chkLaptop = new QCheckBox(QStringLiteral("Laptop?"), frame_);
    chkLaptop->setObjectName(QStringLiteral("chkLaptop"));

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    Dir1 = new QTreeView(frame_);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(folders_);
    // A file system model also has columns such as size, type and date; hiding those from 1 up
    // leaves just the folder names.
    for (int c = 1; c < folders_->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->setHeaderHidden(true);
    Dir1->setSortingEnabled(true);
    Dir1->sortByColumn(0, Qt::AscendingOrder);
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex& i) { folderClicked(folders_->filePath(i)); });

    // no QDir::CaseSensitive: the patterns match "cv.mdb" and "CV.MDB" alike
    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // With this off, files that miss the pattern are hidden; Qt's default would show them greyed
    // out.
    files_->setNameFilterDisables(false);
    files_->setNameFilters({QStringLiteral("cv.mdb")});
    File1 = new QListView(frame_);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setModel(files_);

    auto* grid = new QGridLayout(frame_);
    int row = 0;
    for (auto [caption, b] : {std::pair<const char*, QLineEdit*>{"CV Data Base Location", txtDBLocation},
                              {"Remote CV Location", txtRemoteDBLocation},
                              {"Common Location", txtCommonLocation},
                              {"KX Database Location", txtKXLocation}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), frame_), row, 0);
        grid->addWidget(b, row++, 1);
    }
    grid->addWidget(chkLaptop, row++, 1);
    // the folders and files beside the boxes: the options window fits a
    // screen 800 pixels high
    grid->addWidget(Dir1, 0, 2, row + 1, 1);
    grid->addWidget(File1, 0, 3, row + 1, 1);
    // The four boxes take rows 0 to 3 and the tick row 4, so row is 5 here. That empty row absorbs
    // the spare height, keeping the boxes together at the top, while both views span six rows, 0
    // to 5.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 1);
}

void DataLocationBoxes::load()
{
    const DataLocationValues v = ReadDataLocations();
    txtDBLocation->setText(v.data);
    txtRemoteDBLocation->setText(v.remote);
    txtCommonLocation->setText(v.common);
    txtKXLocation->setText(v.system);
    chkLaptop->setChecked(v.laptop);
    // an empty or missing common folder opens the view on the home folder
    showFolder(!v.common.isEmpty() && QDir(v.common).exists() ? v.common : QDir::homePath());
}

DataLocationValues DataLocationBoxes::values() const
{
    return {txtDBLocation->text(), txtRemoteDBLocation->text(), txtCommonLocation->text(), txtKXLocation->text(),
            chkLaptop->isChecked()};
}

void DataLocationBoxes::showFolder(const QString& folder)
{
    const QModelIndex index = folders_->index(folder);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    // An index belongs to the model that made it, so the file list needs the one returned by
    // files_ and can't reuse the tree's index.
    File1->setRootIndex(files_->setRootPath(folder));
}

void DataLocationBoxes::boxEntered(QLineEdit* box)
{
    // The box is remembered rather than looked up at click time, because clicking in the tree can
    // take the focus away from it.
    focused_ = box;
    // The common folder has no particular file to look for, so its pattern lets every file
    // through.
    const char* pattern = box == txtKXLocation ? "vtsys.mdb" : box == txtCommonLocation ? "*" : "cv.mdb";
    files_->setNameFilters({QString::fromLatin1(pattern)});
    if (box == txtRemoteDBLocation && !txtDBLocation->text().isEmpty() && txtRemoteDBLocation->text() == txtDBLocation->text()) {
        ui::MsgBox(QStringLiteral("CV Data Base Location and remote location must be different."), ui::vbInformation);
        txtRemoteDBLocation->clear();
    }
}

void DataLocationBoxes::folderClicked(const QString& folder)
{
    // The file list follows the click even when no box has been entered yet; only the text needs a
    // target.
    File1->setRootIndex(files_->setRootPath(folder));
    if (focused_)
        focused_->setText(FolderValue(folder));
}

} // namespace administration
