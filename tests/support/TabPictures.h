#pragma once
// Each shown tab's picture of a window, as PNG bytes, and the check that two
// ways of opening the window drew the same, byte for byte.
#include <QApplication>
#include <QBuffer>
#include <QPixmap>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace testenv {

using TabPictures = std::map<int, QByteArray>;

// `shown` runs after each tab is chosen (a tab's grid loaded, say).
inline TabPictures PicturesOfTabs(QWidget& window, QTabWidget& tabs, const std::function<void()>& shown = {})
{
    TabPictures out;
    for (int i = 0; i < tabs.count(); ++i) {
        if (!tabs.isTabVisible(i))
            continue;
        tabs.setCurrentIndex(i);
        if (shown)
            shown();
        QApplication::processEvents();
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        window.grab().save(&png, "PNG");
        out[i] = png.data();
    }
    return out;
}

inline void ExpectSamePictures(const TabPictures& one, const TabPictures& other, size_t leastTabs)
{
    ASSERT_GE(one.size(), leastTabs);
    ASSERT_EQ(one.size(), other.size());
    for (const auto& [tab, png] : one) {
        ASSERT_TRUE(other.count(tab)) << tab;
        EXPECT_FALSE(png.isEmpty());
        EXPECT_TRUE(png == other.at(tab)) << "tab " << tab << " differs";
    }
}

} // namespace testenv
