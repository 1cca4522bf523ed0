/*
 * Lets the user pick a picture file, scan a new one or ask for the old one's removal, and reports
 * the choice through the request's callback. The folder tree and file list belong to
 * PictureFileLists, and the form only places them and asks for the selected path. A scan runs from
 * chooseSource to RunScan, whose outcome decides between an answer and a message. The picture
 * sources are looked up once, in the constructor, and stay in sources_ for as long as the form
 * lives. Select, Scan, Remove and Cancel end by unloading the form, while a click in the file list
 * answers and leaves it open.
 */
#include "clienttools/frmGetPictureFile.h"

#include "clienttools/PhotoFiles.h"
#include "clienttools/PictureFileLists.h"
#include "clienttools/ScanRun.h"
#include "clienttools/frmScanSetup.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "core/WindowParts.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace clienttools {

namespace {

constexpr int kGap = 8; // 120 twips
constexpr int kRightGap = 16; // 240 twips
constexpr int kListWidth = 320;
// Four buttons and three gaps fill the list's width exactly: 4 * 74 + 3 * 8 = 320.
constexpr int kButtonWidth = 74; // four in the list's width

} // namespace

frmGetPictureFile::frmGetPictureFile() : ui::Form(QStringLiteral("frmGetPictureFile"))
{
    setWindowTitle(QStringLiteral("Get Picture File"));
    buildControls();
    sources_ = AvailablePictureSources();
    // Without a source the Scan button and the small scan picture are of no use, and Enter is left
    // without a default button.
    const bool available = !sources_.empty();
    cmdScan->setEnabled(available);
    setDefaultButton(available ? cmdSelect : nullptr);
    cmdSelect->setDefault(available);
    ImgEdit1->setVisible(available);
    optCam->setChecked(true);
    chkPreview->setChecked(true);
    resize(920, 600);
    setMinimumSize(size());
    setFolder(QDir::currentPath());
    // Setting the radio button in code does not emit clicked, so scanSizeClicked has not run and
    // the first layout is asked for here.
    layoutPreview();
}

frmGetPictureFile::~frmGetPictureFile() = default;

void frmGetPictureFile::buildControls()
{
    lists_ = new PictureFileLists(this);
    Dir1 = lists_->tree();
    File1 = lists_->list();
    Label1 = core::Named(new QLabel(QStringLiteral("Select the file and click the Select button to use, or click the Cancel "
                                             "button to exit without choosing."),
                              this),
                   "Label1");
    Label1->setWordWrap(true);
    cmdSelect = core::Named(new QPushButton(QStringLiteral("Se&lect"), this), "cmdSelect");
    cmdScan = core::Named(new QPushButton(QStringLiteral("&Scan"), this), "cmdScan");
    cmdRemove = core::Named(new QPushButton(QStringLiteral("&Remove"), this), "cmdRemove");
    cmdCancel = core::Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    // Keeps a button from becoming the default merely by having the focus; the constructor decides
    // which one Enter presses.
    for (QPushButton* b : {cmdSelect, cmdScan, cmdRemove, cmdCancel})
        b->setAutoDefault(false);
    setCancelButton(cmdCancel);
    Frame1 = core::Named(new QGroupBox(QStringLiteral("Scan Size"), this), "Frame1");
    optCreditCard = core::Named(new QRadioButton(QStringLiteral("Credit Card"), Frame1), "optCreditCard");
    optPage = core::Named(new QRadioButton(QStringLiteral("Paper"), Frame1), "optPage");
    optCam = core::Named(new QRadioButton(QStringLiteral("Camera"), Frame1), "optCam");
    chkPreview = core::Named(new QCheckBox(QStringLiteral("Preview"), Frame1), "chkPreview");
    chkTrace = core::Named(new QCheckBox(QStringLiteral("Make Trace Log"), Frame1), "chkTrace");
    auto* sizes = new QHBoxLayout(Frame1);
    for (QWidget* w : std::initializer_list<QWidget*>{optCreditCard, optPage, optCam, chkPreview, chkTrace})
        sizes->addWidget(w);
    imgPreview = core::Named(new QLabel(this), "imgPreview");
    imgPreview->setScaledContents(true);
    imgPreview->setFrameShape(QFrame::Box);
    ImgEdit1 = core::Named(new QLabel(this), "ImgEdit1");
    ImgEdit1->setScaledContents(true);
    ImgEdit1->setFrameShape(QFrame::StyledPanel);

    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, &frmGetPictureFile::cmdSelect_Click);
    connect(cmdScan, &QPushButton::clicked, this, &frmGetPictureFile::cmdScan_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmGetPictureFile::cmdRemove_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetPictureFile::cmdCancel_Click);
    for (QRadioButton* o : {optCreditCard, optPage, optCam})
        connect(o, &QRadioButton::clicked, this, &frmGetPictureFile::scanSizeClicked);
}

void frmGetPictureFile::setFolder(const QString& folder) { lists_->setFolder(folder); }

QString frmGetPictureFile::folder() const { return lists_->folder(); }

void frmGetPictureFile::scanSizeClicked()
{
    layoutPreview();
    // Each click on a size sets Preview anew, on for the camera and off for the other two, so a
    // tick made by hand lasts only until the next such click.
    chkPreview->setChecked(optCam->isChecked());
}

void frmGetPictureFile::resizeEvent(QResizeEvent* event)
{
    ui::Form::resizeEvent(event);
    layoutPreview();
}

void frmGetPictureFile::layoutPreview()
{
    if (isMinimized())
        return;
    // Taken now because the local variable width further down hides the method of that name.
    const int w = width(), h = height();
    const int buttonsTop = h - kGap - 30;
    // The two lists share what the label's 40 pixels, three gaps and the button row leave. At a
    // height of 600 the buttons start at 562 and each list gets (562 - 24 - 40) / 2 = 249.
    Dir1->setGeometry(kGap, kGap, kListWidth, (buttonsTop - 3 * kGap - 40) / 2);
    File1->setGeometry(kGap, Dir1->geometry().bottom() + kGap, kListWidth, Dir1->height());
    Label1->setGeometry(kGap, File1->geometry().bottom() + kGap, kListWidth, 40);
    int x = kGap;
    for (QPushButton* b : {cmdSelect, cmdScan, cmdRemove, cmdCancel}) {
        b->setGeometry(x, buttonsTop, kButtonWidth, 30);
        x += kButtonWidth + kGap;
    }
    // QRect's right() is the last pixel inside the rectangle, hence the + 1 here and below.
    const int left = File1->geometry().right() + 1 + kGap;
    int width = std::max(40, w - left - kRightGap);
    Frame1->setGeometry(left, kGap, std::min(width, Frame1->sizeHint().width()), Frame1->sizeHint().height());
    const int top = Frame1->geometry().bottom() + 1 + kRightGap;
    // Height divided by width; the camera's 3:4 applies unless one of the other sizes is checked.
    double ratio = 480.0 / 640.0;
    if (optPage->isChecked())
        ratio = 11.0 / 8.5;
    else if (optCreditCard->isChecked())
        ratio = 55.0 / 87.0;
    // the proportions kept within the window: a tall page is made narrower
    const int room = std::max(30, h - top - kGap);
    // For paper, a width of 568 would need a height of 735. With a room of 500 the width becomes
    // int(500 / (11 / 8.5)) = 386 and the height 499.
    if (width * ratio > room)
        width = int(room / ratio);
    imgPreview->setGeometry(left, top, width, int(width * ratio));
    // the scan as it came, small, at the right of the scan sizes
    ImgEdit1->setGeometry(std::max(Frame1->geometry().right() + 1 + kGap, w - kRightGap - 64), kGap + 4, 64, 48);
}

QString frmGetPictureFile::selectedPath() const { return lists_->selectedPath(); }

// Three forms of answer go through here: a path with false for a chosen or scanned file, an empty
// path with false for Cancel, and no path with true for removal. A request without a callback is
// passed over.
void frmGetPictureFile::answer(const core::PictureAnswer& a)
{
    if (request_.answer)
        request_.answer(a);
}

void frmGetPictureFile::File1_Click()
{
    const QString path = selectedPath();
    // The caller hears of each file as it is clicked, before Select. Its callback can therefore
    // run several times for one request, and must cope with a later Cancel.
    if (!path.isEmpty())
        answer({path, false});
}

void frmGetPictureFile::cmdSelect_Click()
{
    const QString path = selectedPath();
    if (path.isEmpty()) {
        ui::MsgBox(QStringLiteral("Select a file name before clicking the Select button."), ui::vbInformation);
        File1->setFocus();
        return;
    }
    answer({path, false});
    unload();
}

void frmGetPictureFile::cmdRemove_Click()
{
    answer({std::nullopt, true});
    unload();
}

void frmGetPictureFile::cmdCancel_Click()
{
    answer({QString(), false});
    unload();
}

PictureSource* frmGetPictureFile::chooseSource(QString& whyNone)
{
    // Has to come first, since index 0 is used below when no name matches.
    if (sources_.empty()) {
        whyNone = QStringLiteral("No scanner or camera is available.");
        return nullptr;
    }
    int chosen = 0;
    const QString last = RememberedPictureSource();
    // A remembered source that is no longer present leaves the first one chosen; if two share the
    // name, the later one wins.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i]->name() == last)
            chosen = int(i);
    // The pointer is borrowed from sources_, which keeps the source alive. Without the set-up
    // window the remembered name is left as it is.
    if (!chkPreview->isChecked())
        return sources_[std::size_t(chosen)].get();
    frmScanSetup setup(sources_, chosen, this);
    if (setup.exec() != QDialog::Accepted || !setup.chosen()) {
        whyNone = QStringLiteral("The scan was cancelled.");
        return nullptr;
    }
    RememberPictureSource(setup.chosen()->name());
    return setup.chosen();
}

void frmGetPictureFile::cmdScan_Click()
{
    {
        // The inner block ends the hourglass before the form is unloaded.
        ui::WaitCursor hourglass;
        for (QPushButton* b : {cmdCancel, cmdSelect, cmdScan})
            b->setEnabled(false);
        QString whyNone;
        PictureSource* source = chooseSource(whyNone);
        ScanTrace trace(ScanTracePath(core::session().DataFolder), chkTrace->isChecked());
        // Called even when there is no source, with whyNone carrying the reason, so a missing
        // scanner and a cancelled set-up come back as outcomes like any other. RunScan may fill in
        // the folder of request_, which is passed by reference.
        const ScanOutcome out = RunScan(request_, source, ScanWorkFolder(), trace, whyNone);
        if (out.noFileName) {
            ui::MsgBox(QStringLiteral("Unable to get file name to store scanned image."), ui::vbCritical);
        } else if (!out.photo.isEmpty()) {
            // The caller is answered before the preview is loaded, so a picture that cannot be
            // displayed here is still handed over.
            answer({out.photo, false});
            if (core::LoadPictureInto(out.photo, imgPreview))
                ImgEdit1->setPixmap(imgPreview->pixmap());
        } else {
            ui::MsgBox(out.failure, ui::vbExclamation);
        }
        if (trace.failed())
            ui::MsgBox(QStringLiteral("Unable to write the trace log ") + trace.path(), ui::vbExclamation);
        for (QPushButton* b : {cmdCancel, cmdSelect, cmdScan})
            b->setEnabled(true);
    }
    // Reached after every outcome: a failed or cancelled scan closes the window too, once its
    // message is dismissed.
    unload();
}

void ShowGetPictureFile(const core::PictureRequest& request) { ShowPictureWindow<frmGetPictureFile>(request); }

} // namespace clienttools
