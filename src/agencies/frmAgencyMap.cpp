/*
 * Reads one agency's map picture from the database and shows it unscaled in its own window.
 * ShowAgencyMap stores the ID before it brings the window forward, because the first activation
 * does the read with that ID. A flag then keeps later activations from reading again.
 */
#include "agencies/frmAgencyMap.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace agencies {

frmAgencyMap::frmAgencyMap() : ui::Form(QStringLiteral("frmAgencyMap"))
{
    setWindowTitle(QStringLiteral("Map to Agency"));
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored); // clipped, never stretched
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgPicture);
    resize(480, 360);
    setMinimumSize(size());
}

void frmAgencyMap::onActivate()
{
    if (!mapLoaded_)
        LoadAgencyMap();
}

void frmAgencyMap::LoadAgencyMap()
{
    // Set before the read, not after it, so that a failed connection or a database error is not
    // repeated at later activations.
    mapLoaded_ = true;
    ui::WaitCursor hourglass;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        const QByteArray bytes =
            c.QueryValue(QStringLiteral("SELECT Map FROM Agencies WHERE ID = ?"), {db::Value(dataId_)}).toBytes();
        QPixmap picture;
        // Bytes that are no picture, empty ones included, fail to load and leave the label as it
        // was, without a message.
        if (picture.loadFromData(bytes))
            imgPicture->setPixmap(picture);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\n' + e.description(), ui::vbCritical);
    }
    core::CloseConnection(c);
}

void ShowAgencyMap(int agencyId)
{
    auto& w = ui::form<frmAgencyMap>();
    w.setDataID(agencyId);
    ui::bringToFront(w);
}

} // namespace agencies
