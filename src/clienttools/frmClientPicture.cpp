/*
 * Shows one client's stored photo in a label that fills the window, looking it up by the ID that
 * ShowClientPicture sets before the form is activated.
 */
#include "clienttools/frmClientPicture.h"

#include "core/FileTools.h"
#include "core/LayoutHelpers.h"
#include "core/Pictures.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>

namespace clienttools {

namespace {
constexpr int kMargin = 8; // 120 twips
}

frmClientPicture::frmClientPicture() : ui::Form(QStringLiteral("frmClientPicture"))
{
    setWindowTitle(QStringLiteral("Picture of Client"));
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setScaledContents(true);
    resize(480, 400);
    setMinimumSize(size()); // springs back to its first size
    core::FitFormToWorkArea(this);
}

void frmClientPicture::onActivate()
{
    ui::Form::onActivate();
    if (loaded_)
        return;
    loaded_ = true;
    const QString path = core::ClientPhotoPath(dataId_);
    // FileExists answers with a bare file name, empty when there is none, so the folder is put
    // back in front of it before loading.
    const QString found = core::FileExists(path);
    if (found.isEmpty())
        imgPicture->clear();
    else
        core::LoadPictureInto(QFileInfo(path).absolutePath() + u'/' + found, imgPicture);
}

void frmClientPicture::resizeEvent(QResizeEvent* event)
{
    ui::Form::resizeEvent(event);
    if (isMinimized())
        return;
    // At 480 by 400 the margins leave a label of 464 by 384; the floor of 1 keeps the size
    // positive in a tiny window.
    imgPicture->setGeometry(kMargin, kMargin, std::max(1, width() - 2 * kMargin), std::max(1, height() - 2 * kMargin));
}

void ShowClientPicture(int clientId)
{
    ui::WaitCursor hourglass;
    frmClientPicture& w = ui::form<frmClientPicture>();
    // The ID goes in before the window comes forward, because the first activation reads it.
    w.setDataID(clientId);
    ui::bringToFront(w);
}

} // namespace clienttools
