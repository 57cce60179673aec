/*
 * Routes Return and keypad Enter in a line edit to a chosen button. A filter object parented to
 * the edit clicks the button and consumes the key, so the dialog's default button never sees it.
 */
#include "ui/common/enter_clicks.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace tessaril {
namespace {

// Lives as long as the edit it watches.
class EnterClicks final : public QObject {
public:
    EnterClicks(QLineEdit* edit, QAbstractButton* button) : QObject(edit), button_(button)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                button_->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* button_;
};

} // namespace

void enter_clicks(QLineEdit* edit, QAbstractButton* button)
{
    // The edit owns the filter and deletes it with itself.
    new EnterClicks(edit, button);
}

} // namespace tessaril
