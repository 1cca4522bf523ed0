#include "core/ControlRoom.h"

#include "platform/base/AppContext.h"
#include "platform/ui/PushButton.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QHash>
#include <QStyle>

#include <memory>

namespace core {

namespace {

enum class Kind { Button, CheckBox };

// What the run's controls of a page made later ask (an application-context
// service); past 256 kept, they start again.
struct RoomSizes {
    struct Key {
        Kind kind;
        QByteArray text;
        QFont font;
        int dpi;
        const QStyle* style;
        bool inDialog; // a dialog's buttons are auto-default
        bool operator==(const Key& o) const
        {
            return kind == o.kind && style == o.style && dpi == o.dpi && inDialog == o.inDialog && text == o.text
                   && font == o.font;
        }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, int(k.kind), k.text, k.font, k.dpi); }

    QHash<Key, ControlRoom::Asks> kept;
};

// What a control's room depends on besides its kind and text: the page's
// font, resolution and style, and whether it is in a dialog (whose buttons
// are auto-default).
struct Where {
    explicit Where(QWidget* page)
        : page(page),
          font(page->font()),
          dpi(page->logicalDpiY()),
          style(page->style()),
          inDialog(qobject_cast<QDialog*>(page->window()) != nullptr)
    {
    }
    QWidget* page;
    QFont font;
    int dpi;
    const QStyle* style;
    bool inDialog;
};

ControlRoom::Asks asksOf(Kind kind, const Where& where, const char* text)
{
    RoomSizes& sizes = platform::AppContext::instance().get<RoomSizes>();
    // looked up by the caller's text, kept with a copy of it
    RoomSizes::Key key{kind, QByteArray::fromRawData(text, qstrlen(text)), where.font, where.dpi, where.style, where.inDialog};
    if (auto it = sizes.kept.constFind(key); it != sizes.kept.cend())
        return *it;
    // one made apart where the control will be, and let go
    const QString caption = QString::fromUtf8(text);
    std::unique_ptr<QWidget> control(kind == Kind::Button ? static_cast<QWidget*>(new ui::PushButton(caption, where.page))
                                                          : new QCheckBox(caption, where.page));
    const QWidgetItem item(control.get());
    const ControlRoom::Asks asks{item.sizeHint(), item.minimumSize(), item.maximumSize(), item.expandingDirections(),
                                 item.controlTypes()};
    if (sizes.kept.size() >= 256)
        sizes.kept.clear();
    key.text = QByteArray(text);
    sizes.kept.insert(std::move(key), asks);
    return asks;
}

void fill(QLayout& layout, const QWidget* const*& next, const QWidget* const* end)
{
    for (int i = 0; i < layout.count() && next != end; ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (dynamic_cast<ControlRoom*>(item)) {
            auto& box = static_cast<QBoxLayout&>(layout); // rooms are put in box layouts only
            delete box.takeAt(i);
            box.insertWidget(i, const_cast<QWidget*>(*next++));
        } else if (QLayout* inner = item->layout()) {
            fill(*inner, next, end);
        }
    }
}

} // namespace

std::vector<QLayoutItem*> ControlRoom::buttons(QWidget* page, std::span<const char* const> captions)
{
    const Where where(page);
    std::vector<QLayoutItem*> rooms;
    rooms.reserve(captions.size());
    for (const char* caption : captions)
        rooms.push_back(new ControlRoom(asksOf(Kind::Button, where, caption)));
    return rooms;
}

ControlRoom* ControlRoom::checkBox(QWidget* page, const char* text)
{
    return new ControlRoom(asksOf(Kind::CheckBox, Where(page), text));
}

void FillRooms(QLayout& layout, std::initializer_list<QWidget*> controls)
{
    const QWidget* const* next = controls.begin();
    fill(layout, next, controls.end());
}

} // namespace core
