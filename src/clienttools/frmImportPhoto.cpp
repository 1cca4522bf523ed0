/*
 * Copies an existing picture file into the client photo folder and tells the caller where it went.
 * A click in the list only previews the file; Select decodes it, has ImportPhotoFile write it and
 * possibly delete the original, then passes the new path to the request's callback. A failure
 * before the photo is written leaves the window open for another try. The folder and file lists
 * are those of PictureFileLists, which this form only positions and queries.
 */
#include "clienttools/frmImportPhoto.h"

#include "clienttools/PhotoFiles.h"
#include "clienttools/PictureFileLists.h"
#include "core/Pictures.h"
#include "core/WindowParts.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeView>

namespace clienttools {

namespace {

constexpr int kImportGap = 8;
constexpr int kImportRightGap = 16;
constexpr int kImportListWidth = 300;

} // namespace

frmImportPhoto::frmImportPhoto() : ui::Form(QStringLiteral("frmImportPhoto"))
{
    setWindowTitle(QStringLiteral("Import Existing Photo"));
    Label4 = core::Named(new QLabel(QStringLiteral("Photo Folder"), this), "Label4");
    lists_ = new PictureFileLists(this);
    Dir1 = lists_->tree();
    Label2 = core::Named(new QLabel(QStringLiteral("Photo Files List"), this), "Label2");
    File1 = lists_->list();
    Label3 = core::Named(new QLabel(QStringLiteral("Selected Photo Preview"), this), "Label3");
    imgPreview = core::Named(new QLabel(this), "imgPreview");
    imgPreview->setScaledContents(true);
    imgPreview->setFrameShape(QFrame::Box);
    chkRemoveOriginal = core::Named(new QCheckBox(QStringLiteral("Remove original photo once selected."), this), "chkRemoveOriginal");
    Label1 = core::Named(new QLabel(QStringLiteral("Select the file and click the Select button to use, or click the Cancel "
                                             "button to exit without choosing."),
                              this),
                   "Label1");
    Label1->setWordWrap(true);
    // Has to precede the lines below, which use the OkButton and CancelButton it sets up.
    makeOkCancel(this, QStringLiteral("&Select"));
    for (QPushButton* b : {OkButton, CancelButton})
        b->setAutoDefault(false);
    setDefaultButton(nullptr); // Enter does not import
    setCancelButton(CancelButton);

    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(OkButton, &QPushButton::clicked, this, &frmImportPhoto::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmImportPhoto::CancelButton_Click);
    resize(800, 520);
    setMinimumSize(size());
    setFolder(ImportFolder());
    layoutPreview();
}

void frmImportPhoto::setFolder(const QString& folder) { lists_->setFolder(folder); }

QString frmImportPhoto::folder() const { return lists_->folder(); }

void frmImportPhoto::resizeEvent(QResizeEvent* event)
{
    ui::Form::resizeEvent(event);
    layoutPreview();
}

void frmImportPhoto::layoutPreview()
{
    if (isMinimized())
        return;
    const int h = height();
    const int buttonsTop = h - kImportGap - 30;
    const int lh = Label4->sizeHint().height();
    // Shares the height left by five gaps, two headings and the label's 40 pixels. With headings
    // of 16 at a window height of 520, buttonsTop is 482 and each list gets (482 - 40 - 32 - 40) /
    // 2 = 185.
    const int listH = (buttonsTop - 5 * kImportGap - 2 * lh - 40) / 2;
    Label4->setGeometry(kImportGap, kImportGap, kImportListWidth, lh);
    Dir1->setGeometry(kImportGap, kImportGap + lh, kImportListWidth, listH);
    Label2->setGeometry(kImportGap, Dir1->geometry().bottom() + kImportGap, kImportListWidth, lh);
    File1->setGeometry(kImportGap, Label2->geometry().bottom() + 1, kImportListWidth, listH);
    Label1->setGeometry(kImportGap, File1->geometry().bottom() + kImportGap, kImportListWidth, 40);
    OkButton->setGeometry(kImportGap, buttonsTop, 90, 30);
    CancelButton->setGeometry(kImportGap + 90 + kImportGap, buttonsTop, 90, 30);
    const int left = File1->geometry().right() + 1 + kImportGap;
    // The this-> is needed because the local width already hides the method in its own
    // initializer.
    int width = std::max(40, this->width() - left - kImportRightGap);
    Label3->setGeometry(left, kImportGap, width, lh);
    const int top = 16 + lh; // 240 twips below the heading's top
    const int room = std::max(30, buttonsTop - kImportGap - top);
    // Whole-number arithmetic, so the multiplication must come first: 480 / 640 alone would be 0.
    // With a room of 442, a width of 600 would need a height of 450, so it becomes 442 * 640 / 480
    // = 589 and the height 441.
    if (width * 480 / 640 > room)
        width = room * 640 / 480; // the proportions kept within the window
    imgPreview->setGeometry(left, top, width, width * 480 / 640);
    chkRemoveOriginal->setGeometry(left, buttonsTop, width, 30);
}

QString frmImportPhoto::selectedPath() const { return lists_->selectedPath(); }

void frmImportPhoto::File1_Click()
{
    const QString path = selectedPath();
    // Nothing goes to the caller at this point; it hears only from Select and Cancel.
    if (!path.isEmpty())
        core::LoadPictureInto(path, imgPreview);
}

void frmImportPhoto::OkButton_Click()
{
    const QString source = selectedPath();
    if (source.isEmpty()) {
        ui::MsgBox(QStringLiteral("Select a file name before clicking the Select button."), ui::vbInformation);
        File1->setFocus();
        return;
    }
    QImage picture;
    // Decoding comes before any saving, so an unreadable file changes neither the remembered
    // folder nor the client's photo.
    if (!core::LoadPictureFile(source, picture))
        return; // told; the window stays open
    // Remembered as soon as the picture could be read, even if writing the photo fails afterwards.
    SaveImportFolder(lists_->folder());
    // Uses the image already in memory, so the preview matches what is imported without a second
    // read of the file.
    imgPreview->setPixmap(QPixmap::fromImage(core::PictureToShow(picture, imgPreview)));
    // always the data folder's photo folder: the request's folder is not used
    bool removed = false;
    // The ID 0 serves only to get a path whose folder can be taken; its file name is dropped. The
    // name of the photo comes from the request's TemporaryFilename.
    const ImportOutcome out = ImportPhotoFile(picture, source, QFileInfo(core::ClientPhotoPath(0)).absolutePath() + u'/',
                                              request_.TemporaryFilename, chkRemoveOriginal->isChecked(), &removed);
    // An empty destination is the sign of failure, and no answer is sent then.
    if (out.destination.isEmpty()) {
        ui::MsgBox(out.failure, ui::vbExclamation);
        return;
    }
    // Answered before the deletion is looked at: the photo is in place by now, whatever became of
    // the original.
    if (request_.answer)
        request_.answer({out.destination, false});
    // The window closes when no deletion was asked for, when it was done, or when the outcome says
    // the source was kept.
    if (chkRemoveOriginal->isChecked() && !removed && !out.sourceKept)
        return; // the source could not be deleted (told): the window stays open
    unload();
}

void frmImportPhoto::CancelButton_Click()
{
    // Cancel sends an empty path instead of staying silent, so the caller learns that the dialog
    // has ended.
    if (request_.answer)
        request_.answer({QString(), false});
    unload();
}

void ShowImportPhoto(const core::PictureRequest& request) { ShowPictureWindow<frmImportPhoto>(request); }

} // namespace clienttools
