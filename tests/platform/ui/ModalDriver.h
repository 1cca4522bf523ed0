#pragma once
// Acts on the next modal window (a real message or input box) once the event
// loop shows it; gives up after a few seconds so that a test never hangs.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void whenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act = std::move(act)] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            timer->deleteLater();
            act(w);
        } else if (++*tries > 500) {
            timer->deleteLater();
        }
    });
    timer->start(10);
}
