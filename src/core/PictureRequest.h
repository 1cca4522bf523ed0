#pragma once
// The picture request of the picture dialogs (acquisition and import) and
// their answer, handed back to the window that asked through `answer`.
#include <QString>

#include <functional>
#include <optional>

namespace core {

struct PictureAnswer {
    // The picture file chosen, scanned or written; empty text on Cancel;
    // nothing when this answer does not set it.
    std::optional<QString> Photo;
    bool RemovePhoto = false; // Remove: the caller removes its picture
};

struct PictureRequest {
    bool ReturnJPG = true; // deliver a scan as a JPEG file
    QString TemporaryFilepath; // folder of a scanned picture (empty: the working folder)
    QString TemporaryFilename; // its base name (empty: the working file)
    // Receives each answer while the dialog is open (the caller acts on it
    // when it is activated again).
    std::function<void(const PictureAnswer&)> answer;
};

} // namespace core
