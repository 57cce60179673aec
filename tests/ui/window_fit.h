#pragma once
// Checks that a window's controls show all of their text and do not cover or
// stick out of each other, and saving a screenshot of it into the build tree.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace tessaril::test {

inline const QString kScreenshotDir = QString(TESSARIL_BINARY_DIR) + "/screenshots";

// Widgets that hold other placed controls; anything else (edits, lists, tables)
// is one control whose inner parts are its own business.
inline bool is_container(const QWidget* w)
{
    return !qobject_cast<const QAbstractScrollArea*>(w)
           && (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QDialog*>(w)
               || w->metaObject() == &QWidget::staticMetaObject
               || w->metaObject()->superClass() == &QFrame::staticMetaObject);
}

inline QString describe(const QWidget* w)
{
    QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                             : w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        name += " \"" + label->text() + "\"";
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name += " \"" + button->text() + "\"";
    return name;
}

inline QList<QWidget*> placed_children(QWidget* parent, QWidget* window)
{
    QList<QWidget*> shown;
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && w->isVisibleTo(window))
            shown << w;
    return shown;
}

// Buttons, check boxes and labels too small for their text.
inline QStringList cut_texts(QWidget* window)
{
    QStringList cut;
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        const QSize need = button->sizeHint();
        if (button->isVisibleTo(window) && !button->text().isEmpty()
            && (need.width() > button->width() || need.height() > button->height()))
            cut << describe(button);
    }
    for (auto* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        const bool too_small = label->wordWrap()
                                   ? label->heightForWidth(label->width()) > label->height()
                                   : label->sizeHint().width() > label->width()
                                         || label->sizeHint().height() > label->height();
        if (too_small)
            cut << describe(label);
    }
    for (auto* group : window->findChildren<QGroupBox*>())
        if (group->isVisibleTo(window)
            && group->fontMetrics().horizontalAdvance(group->title()) + 40 > group->width())
            cut << describe(group);
    return cut;
}

// Controls that cover a sibling or stick out of the widget that holds them.
inline QStringList misplaced(QWidget* window, QWidget* parent = nullptr)
{
    if (!parent)
        parent = window;
    QStringList found;
    const QList<QWidget*> shown = placed_children(parent, window);
    for (int i = 0; i < shown.size(); ++i) {
        const QRect at = shown[i]->geometry();
        if (!parent->rect().contains(at))
            found << describe(shown[i]) + " outside " + describe(parent);
        for (int j = i + 1; j < shown.size(); ++j)
            if (at.intersects(shown[j]->geometry()))
                found << describe(shown[i]) + " / " + describe(shown[j]);
        if (is_container(shown[i]))
            found << misplaced(window, shown[i]);
    }
    return found;
}

// Saves `window` as screenshots/<name>.png in the build tree and checks its fit.
inline void shoot(QWidget* window, const QString& name)
{
    QDir().mkpath(kScreenshotDir);
    EXPECT_TRUE(window->grab().save(kScreenshotDir + "/" + name + ".png")) << name.toStdString();
    EXPECT_EQ(cut_texts(window), QStringList()) << name.toStdString();
    EXPECT_EQ(misplaced(window), QStringList()) << name.toStdString();
}

} // namespace tessaril::test
