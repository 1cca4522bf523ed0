#pragma once
// A detail window whose record has a picture: it holds the picture dialogs'
// answer (the file chosen, or the picture to remove) until it acts on it.
#include "core/DetailWindowBase.h"
#include "core/PictureRequest.h"

#include <QString>

#include <functional>

namespace core {

class PictureDetailWindow : public DetailWindowBase {
    Q_OBJECT
    // set by name by the picture dialog
    Q_PROPERTY(QString Photo READ Photo WRITE setPhoto)
    Q_PROPERTY(bool RemovePhoto READ RemovePhoto WRITE setRemovePhoto)
public:
    QString Photo() const { return photo_; }
    void setPhoto(const QString& v) { photo_ = v; }
    bool RemovePhoto() const { return removePhoto_; }
    void setRemovePhoto(bool v) { removePhoto_ = v; }

    // A picture request's `answer`: each answer is kept while the window is
    // there.
    std::function<void(const PictureAnswer&)> keepPictureAnswers();

protected:
    using DetailWindowBase::DetailWindowBase;

private:
    QString photo_;
    bool removePhoto_ = false;
};

} // namespace core
