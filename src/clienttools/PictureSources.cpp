/*
 * Builds the list of picture sources, scanners before cameras, and keeps the name of the last
 * choice in the settings. Windows get the list through the application context, whose function can
 * be replaced.
 */
#include "clienttools/PictureSources.h"

#include "platform/base/AppContext.h"
#include "platform/settings/Settings.h"

namespace clienttools {

PictureSourceList PictureSources::DefaultSources()
{
    PictureSourceList out = SaneScanners();
    for (auto& camera : Cameras())
        out.push_back(std::move(camera));
    return out;
}

PictureSourceList AvailablePictureSources()
{
    const auto& list = platform::AppContext::instance().get<PictureSources>().list;
    // Calling an empty std::function would throw, so it gives no sources.
    return list ? list() : PictureSourceList{};
}

QString RememberedPictureSource()
{
    return settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Picture Source"));
}

void RememberPictureSource(const QString& name)
{
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Picture Source"), name);
}

} // namespace clienttools
