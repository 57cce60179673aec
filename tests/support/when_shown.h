#pragma once
// Acting on a modal window from inside its exec().

#include <QTimer>
#include <QWidget>

#include <functional>

namespace tessaril::test {

// Runs `act` as soon as `window` is on screen, typically inside the exec() of a
// modal dialog; `act` must close the dialog. ran() tells whether it was shown.
class WhenShown {
public:
    WhenShown(QWidget* window, std::function<void()> act)
    {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this, window, act = std::move(act)] {
            if (!window->isVisible())
                return;
            poll_.stop();
            ran_ = true;
            act();
        });
        poll_.start();
    }

    bool ran() const { return ran_; }

private:
    QTimer poll_;
    bool ran_ = false;
};

} // namespace tessaril::test
