#include "platform/ui/GroupBox.h"

#include "platform/base/AppContext.h"
#include "platform/ui/KeptSizes.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace ui {

namespace {

// The titles' shares of the run's plain group boxes (an application-context service).
struct GroupBoxSizes {
    KeptSizes<TextKey, 256> sizes; // kind: flat, enabled and the title's alignment, as bits
};

} // namespace

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) { }

QSize GroupBox::minimumSizeHint() const
{
    if (isCheckable() || testAttribute(Qt::WA_StyleSheet))
        return QGroupBox::minimumSizeHint();
    ensurePolished(); // the style's polish may set the font
    const int kind = int(isFlat()) | int(isEnabled()) << 1 | int(alignment()) << 2;
    const QSize titled = platform::AppContext::instance().get<GroupBoxSizes>().sizes.of(
        TextKey{font(), fontMetrics().fontDpi(), style(), this->title(), kind}, [this] {
            // as QGroupBox measures its title
            QStyleOptionGroupBox option;
            initStyleOption(&option);
            const QFontMetrics metrics = fontMetrics();
            return style()->sizeFromContents(
                QStyle::CT_GroupBox, &option,
                QSize(metrics.horizontalAdvance(this->title()) + metrics.horizontalAdvance(u' '), metrics.height()), this);
        });
    return titled.expandedTo(QWidget::minimumSizeHint());
}

} // namespace ui
