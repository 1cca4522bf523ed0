#include "platform/ui/CheckBox.h"

#include "platform/base/AppContext.h"
#include "platform/ui/KeptSizes.h"

#include <QFontMetrics>
#include <QStyle>

namespace ui {

namespace {

// The size hints of the run's plain check boxes (an application-context service).
struct CheckBoxSizes {
    KeptSizes<TextKey, 1024> sizes;
};

} // namespace

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) { }

QSize CheckBox::sizeHint() const
{
    if (!icon().isNull() || testAttribute(Qt::WA_StyleSheet))
        return QCheckBox::sizeHint();
    ensurePolished(); // the style's polish may set the font
    return platform::AppContext::instance().get<CheckBoxSizes>().sizes.of(
        TextKey{font(), fontMetrics().fontDpi(), style(), text()}, [this] { return QCheckBox::sizeHint(); });
}

} // namespace ui
