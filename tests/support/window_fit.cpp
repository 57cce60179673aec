/*
 * Finds layout faults in a window and saves a screenshot of it. cut_texts compares each visible
 * text control's size hint (or, for a wrapped label, its height for its own width) with the size
 * it was given. misplaced walks the placed children one level at a time, checking each against its
 * parent's rect and against every later sibling, and recurses into the widgets is_container
 * accepts. shoot saves the grab first and then expects both lists to be empty, so a failing test
 * still leaves a picture and names each fault through describe.
 */
#include "window_fit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace tessaril::test {
namespace {

const QString kScreenshotDir = QString(TESSARIL_BINARY_DIR) + "/screenshots";

// Widgets that hold other placed controls; anything else (edits, lists, tables)
// is one control whose inner parts are its own business.
bool is_container(const QWidget* w)
{
    // Only an exact QWidget or a direct QFrame subclass counts, because a class with its own
    // Q_OBJECT gets its own meta object; scroll areas are ruled out first, since
    // QAbstractScrollArea derives straight from QFrame and would otherwise pass.
    return !qobject_cast<const QAbstractScrollArea*>(w)
           && (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QDialog*>(w)
               || w->metaObject() == &QWidget::staticMetaObject
               || w->metaObject()->superClass() == &QFrame::staticMetaObject);
}

QString describe(const QWidget* w)
{
    // An unnamed widget falls back to its class name, so every report line still identifies
    // something.
    QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                             : w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        name += " \"" + label->text() + "\"";
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name += " \"" + button->text() + "\"";
    return name;
}

QList<QWidget*> placed_children(QWidget* parent, QWidget* window)
{
    QList<QWidget*> shown;
    // children() holds only direct children. A child that is a window of its own is skipped, and
    // isVisibleTo counts controls that will show with the window even before it is shown.
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && w->isVisibleTo(window))
            shown << w;
    return shown;
}

bool smaller_than_hint(const QWidget* w)
{
    const QSize need = w->sizeHint();
    // A shortfall in either direction is enough: a hint of 80x24 in a 75x30 button is cut.
    return need.width() > w->width() || need.height() > w->height();
}

bool label_cut(const QLabel* label)
{
    // For example, a wrapped label 100 wide that needs 48 pixels of height but has only 32 is cut;
    // a single-line label is judged by its hint instead.
    return label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                             : smaller_than_hint(label);
}

} // namespace

QStringList cut_texts(QWidget* window)
{
    QStringList cut;
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && !button->text().isEmpty() && smaller_than_hint(button))
            cut << describe(button);
    for (auto* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && !label->text().isEmpty() && label_cut(label))
            cut << describe(label);
    for (auto* group : window->findChildren<QGroupBox*>())
        if (group->isVisibleTo(window)
            && group->fontMetrics().horizontalAdvance(group->title()) + 40 > group->width())
            cut << describe(group);
    for (auto* tabs : window->findChildren<QTabWidget*>())
        if (tabs->isVisibleTo(window) && tabs->tabBar()->sizeHint().width() > tabs->width())
            cut << "tabs of " + describe(tabs);
    return cut;
}

QStringList misplaced(QWidget* window, QWidget* parent)
{
    if (!parent)
        parent = window;
    QStringList found;
    const QList<QWidget*> shown = placed_children(parent, window);
    for (int i = 0; i < shown.size(); ++i) {
        const QRect at = shown[i]->geometry();
        // Geometry is in the parent's coordinates, so it is compared directly with the parent's
        // own rect.
        if (!parent->rect().contains(at))
            found << describe(shown[i]) + " outside " + describe(parent);
        // Starting j after i tests each pair once, reported as "first / second".
        for (int j = i + 1; j < shown.size(); ++j)
            if (at.intersects(shown[j]->geometry()))
                found << describe(shown[i]) + " / " + describe(shown[j]);
        if (is_container(shown[i]))
            found << misplaced(window, shown[i]);
    }
    return found;
}

void shoot(QWidget* window, const QString& name)
{
    QDir().mkpath(kScreenshotDir);
    // Each check is an EXPECT, so one fault does not hide the others or stop the screenshot.
    EXPECT_TRUE(window->grab().save(kScreenshotDir + "/" + name + ".png")) << name.toStdString();
    EXPECT_EQ(cut_texts(window), QStringList()) << name.toStdString();
    EXPECT_EQ(misplaced(window), QStringList()) << name.toStdString();
}

} // namespace tessaril::test
