#pragma once
// A probe's "compact PATH [pause [STEP]]": the compaction stops at STEP
// ("swap" unless given), answers "paused" and goes on when a line comes.
#include "platform/db/Maintenance.h"

#include <QByteArray>
#include <QStringList>

#include <iostream>
#include <string>

namespace probe {

// Sets the compaction's step hook for the command's words.
inline void pauseCompactionAsAsked(const QStringList& words)
{
    const bool pause = words.size() > 2;
    const QByteArray at = words.size() > 3 ? words[3].toUtf8() : QByteArray("swap");
    db::setCompactionStepHook([pause, at](const char* step) {
        if (pause && at == step) {
            std::cout << "paused" << std::endl;
            std::string go;
            std::getline(std::cin, go);
        }
    });
}

} // namespace probe
