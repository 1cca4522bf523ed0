#include "platform/ui/PushButton.h"

#include "platform/base/AppContext.h"
#include "platform/ui/KeptSizes.h"

#include <QFontMetrics>
#include <QStyle>

namespace ui {

namespace {

// The size hints of the run's plain buttons (an application-context service).
struct ButtonSizes {
    KeptSizes<TextKey, 1024> sizes; // kind: default, auto-default and flat, as bits
};

} // namespace

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { }

QSize PushButton::sizeHint() const
{
    if (!icon().isNull() || menu() || testAttribute(Qt::WA_StyleSheet))
        return QPushButton::sizeHint();
    ensurePolished(); // the style's polish may set the font
    return platform::AppContext::instance().get<ButtonSizes>().sizes.of(
        TextKey{font(), fontMetrics().fontDpi(), style(), text(),
                int(isDefault()) | int(autoDefault()) << 1 | int(isFlat()) << 2},
        [this] { return QPushButton::sizeHint(); });
}

} // namespace ui
