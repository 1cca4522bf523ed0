/*
 * Hands out a callback that stores picture answers in the window and does nothing once the window
 * is gone.
 */
#include "core/PictureDetailWindow.h"

#include <QPointer>

namespace core {

std::function<void(const PictureAnswer&)> PictureDetailWindow::keepPictureAnswers()
{
    return [window = QPointer<PictureDetailWindow>(this)](const PictureAnswer& a) {
        if (!window) // gone meanwhile
            return;
        // Tests for presence, not for text, so the empty path of a Cancel replaces an earlier
        // choice.
        if (a.Photo)
            window->setPhoto(*a.Photo);
        if (a.RemovePhoto)
            window->setRemovePhoto(true);
    };
}

} // namespace core
