#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vx30::apptest {

// Runs action on the next modal window that comes up (the code under test
// calls exec(), which only returns when the window is closed). If none
// comes up within the time limit, nothing is done and the caller's checks
// will tell.
inline void WhenModalShows(std::function<void(QWidget*)> action, int limitMilliseconds = 5000) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout,
                     [poll, clock, action = std::move(action), limitMilliseconds] {
                         if (QWidget* modal = QApplication::activeModalWidget()) {
                             poll->stop();
                             poll->deleteLater();
                             action(modal);
                         } else if (clock->elapsed() > limitMilliseconds) {
                             poll->stop();
                             poll->deleteLater();
                         }
                     });
    poll->start();
}

} // namespace vx30::apptest
