#pragma once
// The catalogue texts of a window's controls, kept as one table of (control,
// message) pairs that the window's Set_Lang applies after every language change.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <vector>

class QAction;
class QTabWidget;

namespace tessaril {

class Catalogue;

// Catalogue message `message` as Qt text.
QString catalogue_text(const Catalogue& catalogue, int message);

// A catalogue caption as a label shows it: the doubled "&" that buttons need
// becomes one.
QString as_label(QString caption);

class WindowTexts {
public:
    // `control` shows message `message`: a label, button or check box as its text,
    // a group box as its title, a title panel as its subtitle.
    void show(QWidget* control, int message);
    // `control` shows `messages` one after the other, then `tail` (a fixed name
    // or sign that follows them).
    void show(QWidget* control, std::initializer_list<int> messages, const QString& tail = {});

    // `control`'s hint is message `message`.
    void hint(QWidget* control, int message);

    // The window's caption is message `message`.
    void title(QWidget* window, int message);

    // Page `page` of `pages` is headed by message `message`.
    void tab(QTabWidget* pages, int page, int message);

    // A menu item or key action shows message `message`.
    void action(QAction* action, int message);

    // Copies every text of the table from `catalogue` into its control.
    void apply(const Catalogue& catalogue) const;

private:
    enum class Place { Text, Hint, Title, Tab };
    struct Entry {
        QPointer<QObject> control;
        std::vector<int> messages;
        Place place;
        QString tail;  // Text: after the messages
        int page = 0;  // Tab: the page's position
    };

    void apply(const Entry& entry, const Catalogue& catalogue) const;

    std::vector<Entry> entries_;
};

} // namespace tessaril
