/*
 * Moves a window so that its centre meets the centre of the primary screen's available area;
 * without a screen it stays put.
 */
#include "startup/CenterOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace startup {

void CenterOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - window.rect().center());
}

} // namespace startup
