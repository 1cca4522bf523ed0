#pragma once
// What the tests' second processes share: the session taken from the
// command line, and the message boxes, answered as Escape would answer them
// and listed after each answer.
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"

#include <cstddef>

namespace probe {

inline ui::MsgBoxScript& boxes()
{
    return platform::AppContext::instance().get<ui::MsgBoxScript>();
}

// The session of "<main connection string> <user> <workstation> [<computer>]";
// message boxes are scripted from here on.
inline void startSession(int argc, char** argv)
{
    core::Session& s = core::session();
    s.MainConnectionString = QString::fromUtf8(argv[1]);
    s.CurrentUserName = QString::fromUtf8(argv[2]);
    s.CurrentWorkstationName = QString::fromUtf8(argv[3]);
    if (argc > 4)
        db::layerSettings().computerName = QString::fromUtf8(argv[4]);
    s.setDialect(s.MainConnectionString.contains(QLatin1String("Jet.OLEDB")));
    boxes().activate();
}

// " | <text>" for each message box shown since the first `from`, line breaks as "/".
inline QString boxTexts(std::size_t from)
{
    QString out;
    const auto& shown = boxes().shown();
    for (std::size_t i = from; i < shown.size(); ++i)
        out += QStringLiteral(" | ") + QString(shown[i].prompt).replace(u'\n', u'/');
    return out;
}

// The state of the probe's detail window of class W: "closed", "editable"
// or "readonly".
template <class W>
QString windowState()
{
    const W* w = ui::findForm<W>();
    if (!w)
        return QStringLiteral("closed");
    return w->editable() ? QStringLiteral("editable") : QStringLiteral("readonly");
}

} // namespace probe
