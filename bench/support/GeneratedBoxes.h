#pragma once
// Offscreen nobody answers a message box. While one of these lives, the
// adjusted balance of a generated case is answered OK and any other box ends
// the run with its text.
#include "platform/base/AppContext.h"
#include "platform/ui/MsgBoxScript.h"

#include <stdexcept>

namespace benchsupport {

class GeneratedBoxes {
public:
    GeneratedBoxes() : boxes_(platform::AppContext::instance().get<ui::MsgBoxScript>())
    {
        boxes_.activate([](const QString& failure) {
            if (!failure.contains(QStringLiteral(" due has been adjusted")))
                throw std::runtime_error(failure.toStdString());
        });
    }
    ~GeneratedBoxes() { boxes_.deactivate(); }
    GeneratedBoxes(const GeneratedBoxes&) = delete;
    GeneratedBoxes& operator=(const GeneratedBoxes&) = delete;

private:
    ui::MsgBoxScript& boxes_;
};

} // namespace benchsupport
