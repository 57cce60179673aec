/*
 * Wraps a QDialog in the shared frame: a title panel on top, then a padded area with the body
 * layout above a row holding a stretch, OK and Cancel. The body and button layouts are returned in
 * DialogFrame so each dialog adds its own controls. The dialog owns every piece once the outer
 * layout is set on it.
 */
#include "ui/common/dialog_frame.h"

#include "ui/common/title_panel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaril {

DialogFrame frame_dialog(QDialog& dialog, int width, int height, const QString& software_code)
{
    dialog.setFixedSize(width, height);
    DialogFrame frame{new TitlePanel(&dialog), new QVBoxLayout, new QPushButton(&dialog),
                      new QPushButton(&dialog), new QHBoxLayout};
    frame.title->set_code(software_code);
    frame.ok->setObjectName("Btn_OK");
    frame.cancel->setObjectName("Btn_Cancel");
    frame.ok->setDefault(true);
    frame.cancel->setAutoDefault(false);
    frame.ok->setMinimumWidth(90);
    frame.cancel->setMinimumWidth(90);

    // The outer layout has no spacing, so the inner ones set their own.
    QHBoxLayout* buttons = frame.buttons;
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(frame.ok);
    buttons->addWidget(frame.cancel);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(10, 8, 10, 10);
    content->setSpacing(8);
    // Stretch factor 1 gives the body all spare height, which keeps the buttons at the bottom.
    content->addLayout(frame.body, 1);
    content->addLayout(buttons);

    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(frame.title);
    outer->addLayout(content, 1);
    return frame;
}

} // namespace tessaril
