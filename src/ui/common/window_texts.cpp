#include "ui/common/window_texts.h"

#include "core/shell/catalogue.h"
#include "io/shell/qt_text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace tessaril {
namespace {

void show_text(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(as_label(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

} // namespace

QString catalogue_text(const Catalogue& catalogue, int message)
{
    return qt_text(catalogue.text(message));
}

QString as_label(QString caption)
{
    return caption.replace("&&", "&");
}

void WindowTexts::show(QWidget* control, int message)
{
    entries_.push_back({control, message, Place::Text});
}

void WindowTexts::hint(QWidget* control, int message)
{
    entries_.push_back({control, message, Place::Hint});
}

void WindowTexts::apply(const Catalogue& catalogue) const
{
    for (const Entry& entry : entries_) {
        if (!entry.control)
            continue;
        const QString text = catalogue_text(catalogue, entry.message);
        if (entry.place == Place::Hint)
            entry.control->setToolTip(text);
        else
            show_text(entry.control, text);
    }
}

} // namespace tessaril
