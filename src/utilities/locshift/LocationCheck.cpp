/*
 * Turns a stored location into the text a box shows, and tests whether a product's marker file
 * lies at a box's text.
 */
#include "utilities/locshift/LocationCheck.h"

#include "platform/base/Paths.h"

#include <QFileInfo>

namespace locshift {

QString LocationForBox(const QString& stored)
{
    if (stored.isEmpty())
        return stored;
    QString folder = platform::nativePath(stored);
    // CheckProductLocation joins text and marker without a separator, so "/data/bv" must become
    // "/data/bv/" to reach "/data/bv/BV_USERS.MDB".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

LocationCheck CheckProductLocation(const Product& product, const QString& boxText)
{
    if (product.id == ProductId::Brevane && boxText.isEmpty())
        return {false, QStringLiteral("Brevane not installed.")};
    const QString marker = QLatin1String(product.marker);
    const bool found = QFileInfo(platform::findFileNoCase(boxText + marker)).isFile();
    return {found, marker + (found ? QStringLiteral(" File Exists") : QStringLiteral(" Not Found"))};
}

} // namespace locshift
