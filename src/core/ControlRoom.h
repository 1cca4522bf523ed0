#pragma once
// Room in a page's layout for a control made later with its page: until
// then it asks what the control's own layout item will (its size hint,
// least and most size, growth, and the kind of control the spacing beside
// it goes by), so that the page sets the tabs' size as it will once made.
// What a control asks is measured once a run on one of the same kind and
// text made apart on the same page, kept by the page's font and style.
//
//   for (QLayoutItem* room : core::ControlRoom::buttons(page, {"&New", "&Remove"}))
//       row->addItem(room);
//   ...made: core::FillRooms(*page->layout(), {cmdNew, cmdRemove});
#include <QLayoutItem>

#include <initializer_list>
#include <span>
#include <vector>

namespace core {

class ControlRoom : public QLayoutItem {
public:
    // The rooms of ui::PushButtons of `captions` on `page`, in their order;
    // the room of a QCheckBox of `text`.
    static std::vector<QLayoutItem*> buttons(QWidget* page, std::span<const char* const> captions);
    static ControlRoom* checkBox(QWidget* page, const char* text);

    // What the control's item asks.
    struct Asks {
        QSize hint, least, most;
        Qt::Orientations growth;
        QSizePolicy::ControlTypes kinds;
    };

    QSize sizeHint() const override { return asks_.hint; }
    QSize minimumSize() const override { return asks_.least; }
    QSize maximumSize() const override { return asks_.most; }
    Qt::Orientations expandingDirections() const override { return asks_.growth; }
    QSizePolicy::ControlTypes controlTypes() const override { return asks_.kinds; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& r) override { place_ = r; }
    QRect geometry() const override { return place_; }

private:
    explicit ControlRoom(const Asks& asks) : asks_(asks) { }

    Asks asks_;
    QRect place_;
};

// Puts `controls` in the places of the rooms of `layout` (and of the box
// layouts in it), in the rooms' order; the rooms go.
void FillRooms(QLayout& layout, std::initializer_list<QWidget*> controls);

} // namespace core
