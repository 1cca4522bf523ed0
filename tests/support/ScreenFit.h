#pragma once
// Whether a window fits a screen of a given width at the default font: its
// smallest size and its width once shown; and whether every control shown
// lies inside it.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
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

// Whether a text box shows its whole text without scrolling (the box's own
// two-pixel margins on each side left out).
inline void ExpectShowsWhole(const QLineEdit& box)
{
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = box.rect();
    frame.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &box);
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &box) - box.textMargins();
    EXPECT_GE(contents.width() - 4, box.fontMetrics().horizontalAdvance(box.text()))
        << box.objectName().toStdString() << " \"" << box.text().toStdString() << "\"";
}

// Whether a drop-down box shows its current text whole.
inline void ExpectShowsWhole(const QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.editable = box.isEditable();
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    EXPECT_GE(field.width(), box.fontMetrics().horizontalAdvance(box.currentText()))
        << box.objectName().toStdString() << " \"" << box.currentText().toStdString() << "\"";
}

// Whether every shown column of a grid is wide enough for its heading (a key
// column kept out of sight at a pixel's width aside).
inline void ExpectHeadingsShowWhole(const QTableView& grid)
{
    const QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) <= 1)
            continue;
        const QString heading = grid.model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i))
            << grid.objectName().toStdString() << " \"" << heading.toStdString() << "\"";
    }
}

} // namespace testenv
