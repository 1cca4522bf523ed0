#pragma once
// Whether a window fits a screen of a given width at the default font: its
// smallest size and its width once shown; and whether every control shown
// lies inside it.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace testenv {

// The widths of the screens the windows are meant for.
inline constexpr int kWideScreen = 1280;
inline constexpr int kSmallScreen = 1024;

inline void ExpectFitsWidth(QWidget& window, int width)
{
    window.show();
    QApplication::processEvents();
    const char* name = window.metaObject()->className();
    EXPECT_LE(window.minimumWidth(), width) << name;
    EXPECT_LE(window.minimumSizeHint().width(), width) << name;
    EXPECT_LE(window.frameGeometry().width(), width) << name;
}

inline void ExpectAllInside(QWidget& window)
{
    for (QWidget* c : window.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&window) || c->isWindow())
            continue;
        const QRect at(c->mapTo(&window, QPoint(0, 0)), c->size());
        EXPECT_TRUE(window.rect().contains(at))
            << c->metaObject()->className() << " " << c->objectName().toStdString() << " at " << at.x() << "," << at.y()
            << " " << at.width() << "x" << at.height();
    }
}

// Whether a one-line label shows its whole text.
inline void ExpectShowsWhole(const QLabel& label)
{
    EXPECT_GE(label.contentsRect().width(), label.fontMetrics().horizontalAdvance(label.text()))
        << label.objectName().toStdString() << " \"" << label.text().toStdString() << "\"";
}

} // namespace testenv
