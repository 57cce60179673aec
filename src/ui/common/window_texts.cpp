/*
 * Keeps a table of entries, each binding a control held through a QPointer to one or more
 * catalogue message numbers and a place: text, hint, window title or tab heading. The registering
 * calls only append to the table. apply later joins each entry's messages from the catalogue and
 * writes the result into its control, in registration order, skipping controls that have since
 * been destroyed.
 */
#include "ui/common/window_texts.h"

#include "core/shell/catalogue.h"
#include "io/common/qt_text.h"
#include "ui/common/title_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace tessaril {
namespace {

void show_text(QObject* control, const QString& text)
{
    // The types are tried in this order, and a control of any other type is left unchanged. Only
    // labels get as_label's single ampersand; actions and buttons keep the doubled form.
    if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(as_label(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* panel = qobject_cast<TitlePanel*>(control))
        panel->set_subtitle(text);
}

} // namespace

QString catalogue_text(const Catalogue& catalogue, int message)
{
    return qt_text(catalogue.text(message));
}

QString as_label(QString caption)
{
    // Each "&&" becomes "&", so "Save && close" shows as "Save & close"; a single "&" is left as
    // it is.
    return caption.replace("&&", "&");
}

void WindowTexts::show(QWidget* control, int message)
{
    // A single message with an empty tail, so the text is exactly that message.
    entries_.push_back({control, {message}, Place::Text, {}});
}

void WindowTexts::show(QWidget* control, std::initializer_list<int> messages, const QString& tail)
{
    entries_.push_back({control, messages, Place::Text, tail});
}

void WindowTexts::hint(QWidget* control, int message)
{
    entries_.push_back({control, {message}, Place::Hint, {}});
}

void WindowTexts::title(QWidget* window, int message)
{
    entries_.push_back({window, {message}, Place::Title, {}});
}

void WindowTexts::tab(QTabWidget* pages, int page, int message)
{
    entries_.push_back({pages, {message}, Place::Tab, {}, page});
}

void WindowTexts::action(QAction* action, int message)
{
    entries_.push_back({action, {message}, Place::Text, {}});
}

void WindowTexts::apply(const Catalogue& catalogue) const
{
    // A QPointer reads as null once its control is deleted, so the table can outlive controls
    // without touching freed ones.
    for (const Entry& entry : entries_)
        if (entry.control)
            apply(entry, catalogue);
}

void WindowTexts::apply(const Entry& entry, const Catalogue& catalogue) const
{
    QString text;
    // The messages are joined with nothing between them: messages whose texts are "Port" and ":"
    // show as "Port:", followed by the tail if there is one.
    for (const int message : entry.messages)
        text += catalogue_text(catalogue, message);
    switch (entry.place) {
    case Place::Text:
        // Only Text entries use the tail; the other places show the joined messages alone.
        show_text(entry.control, text + entry.tail);
        break;
    case Place::Hint:
        // Hint and Title entries come only from hint and title, which take a QWidget, so the cast
        // returns the stored type.
        static_cast<QWidget*>(entry.control.data())->setToolTip(text);
        break;
    case Place::Title:
        static_cast<QWidget*>(entry.control.data())->setWindowTitle(text);
        break;
    case Place::Tab:
        if (auto* pages = qobject_cast<QTabWidget*>(entry.control))
            pages->setTabText(entry.page, text);
        break;
    }
}

} // namespace tessaril
