#pragma once
// The stamps of a detail window as a person reads them: beside each caption
// its date, under the date its user.
#include <QLabel>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace testenv {

struct StampsSeen {
    QString created, createdBy, updated, updatedBy;
};

inline StampsSeen stampsSeen(QWidget* window, const QString& updatedCaption = QStringLiteral("Last Updated:"))
{
    window->show();
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    const auto rectOf = [window](const QLabel* l) { return QRect(l->mapTo(window, QPoint(0, 0)), l->size()); };
    const auto caption = [&](const QString& text) -> const QLabel* {
        for (const QLabel* l : labels)
            if (l->isVisible() && l->text() == text)
                return l;
        return nullptr;
    };
    // the nearest label right of `r` on its line
    const auto beside = [&](const QRect& r) -> const QLabel* {
        const QLabel* best = nullptr;
        for (const QLabel* l : labels) {
            const QRect o = rectOf(l);
            if (l->isVisible() && o.left() > r.right() && std::abs(o.center().y() - r.center().y()) < r.height() / 2
                && (!best || o.left() < rectOf(best).left()))
                best = l;
        }
        return best;
    };
    // the nearest label under `r`, its left edge on r's
    const auto under = [&](const QRect& r) -> const QLabel* {
        const QLabel* best = nullptr;
        for (const QLabel* l : labels) {
            const QRect o = rectOf(l);
            if (l->isVisible() && std::abs(o.left() - r.left()) <= 2 && o.top() > r.bottom() - 2
                && (!best || o.top() < rectOf(best).top()))
                best = l;
        }
        return best;
    };
    const auto textOf = [](const QLabel* l) { return l ? l->text() : QStringLiteral("<none>"); };
    StampsSeen seen;
    for (auto [text, date, user] : {std::tuple{QStringLiteral("Date Created:"), &seen.created, &seen.createdBy},
                                    std::tuple{updatedCaption, &seen.updated, &seen.updatedBy}}) {
        const QLabel* c = caption(text);
        const QLabel* d = c ? beside(rectOf(c)) : nullptr;
        *date = textOf(d);
        *user = d ? textOf(under(rectOf(d))) : textOf(nullptr);
    }
    return seen;
}

// The stamps seen in short: "<year created> <creator> / <year updated>
// <updater>".
inline QString stampsRead(QWidget* window, const QString& updatedCaption = QStringLiteral("Last Updated:"))
{
    const StampsSeen s = stampsSeen(window, updatedCaption);
    const QRegularExpression year(QStringLiteral("\\d{4}"));
    const auto yearOf = [&year](const QString& date) {
        const QRegularExpressionMatch m = year.match(date);
        return m.hasMatch() ? m.captured() : date;
    };
    return yearOf(s.created) + u' ' + s.createdBy + QStringLiteral(" / ") + yearOf(s.updated) + u' ' + s.updatedBy;
}

} // namespace testenv
