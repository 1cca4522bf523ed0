#pragma once
// What the tests' second processes share: the session taken from the
// command line, and the message boxes, answered as Escape would answer them
// and listed after each answer.
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <iostream>
#include <string>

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

// The same when the command line has at least `least` words (the program's
// name the first); false, with nothing started, when it has fewer.
inline bool startSession(int argc, char** argv, int least)
{
    if (argc < least)
        return false;
    startSession(argc, argv);
    return true;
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

// The command loop of a probe: each line of the standard input, trimmed and
// split into words, goes to `command` with the count of boxes shown before it,
// and its answer is written as a line. An empty line is passed over; "quit" is
// answered "ok" and ends the loop, as does the end of the input.
template <class Command>
int serve(Command command)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line).trimmed();
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words[0] == QLatin1String("quit")) {
            std::cout << "ok" << std::endl;
            return 0;
        }
        const std::size_t before = boxes().shown().size();
        std::cout << QString(command(text, words, before)).toStdString() << std::endl;
    }
    return 0;
}

} // namespace probe
