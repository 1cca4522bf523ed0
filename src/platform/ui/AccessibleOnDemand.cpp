#include "platform/ui/AccessibleOnDemand.h"

#include <QAccessible>
#include <QApplication>
#include <QRect>
#include <QWidget>

namespace ui {

namespace {

// A widget's interface while no client listens: the toolkit's events find it
// and go nowhere. It lives in the toolkit's cache of interfaces, which lets
// it go with its widget.
class StandIn final : public QAccessibleInterface {
public:
    explicit StandIn(QObject* widget) : widget_(widget) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return widget_; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return QAccessible::State(); }

private:
    QObject* widget_;
};

// Asked before the toolkit's own factories (the last installed is asked
// first): a widget's stand-in while no client is active.
QAccessibleInterface* standInFor(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType() || QAccessible::isActive())
        return nullptr;
    return new StandIn(object);
}

// When a client turns up the stand-ins go and the toolkit's factories answer
// alone; when the last client has gone, new widgets get stand-ins again.
class ClientWatch final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active) {
            QAccessible::installFactory(&standInFor);
            return;
        }
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            if (dynamic_cast<StandIn*>(i))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
        }
        QAccessible::removeFactory(&standInFor);
    }
};

} // namespace

void makeAccessibleOnDemand()
{
    static ClientWatch watch; // held by the toolkit's list of observers for the run
    static const bool installed = [] {
        QAccessible::installActivationObserver(&watch);
        if (!QAccessible::isActive())
            QAccessible::installFactory(&standInFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ui
