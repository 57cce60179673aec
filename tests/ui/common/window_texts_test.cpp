// A window's table of catalogue texts: each kind of place takes its message,
// again after a language change, and a control that is gone is passed over.

#include "ui/common/window_texts.h"

#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tessaril {
namespace {

// Each registration ties a control and a place on it to a message number; apply sets every place
// from the catalogue's STR entry of that number.
TEST(WindowTexts, EveryPlaceTakesItsMessageAgainAfterALanguageChange)
{
    Catalogue catalogue;
    // Message 2 holds a doubled ampersand: the button keeps it as written, while the label gets a
    // single one.
    apply_language_bytes(catalogue, "STR1 = Window\nSTR2 = Save && close\nSTR3 = Hint\nSTR4 = Group\n"
                                    "STR5 = First page\nSTR6 = Second page\nSTR7 = Copy\n");
    QWidget window;
    auto* label = new QLabel(&window);
    auto* button = new QPushButton(&window);
    auto* box = new QCheckBox(&window);
    auto* group = new QGroupBox(&window);
    auto* pages = new QTabWidget(&window);
    pages->addTab(new QWidget, QString());
    pages->addTab(new QWidget, QString());
    auto* action = new QAction(&window);
    // Owned here so that it can be deleted after registration; Qt removes a destroyed child from
    // its parent, and apply must then skip it.
    auto gone = std::make_unique<QLabel>(&window);

    WindowTexts texts;
    texts.title(&window, 1);
    texts.show(label, 2);
    texts.show(button, 2);
    texts.hint(button, 3);
    texts.show(box, 4);
    texts.show(group, 4);
    // The tabs are registered out of order; each one is placed by its index, not by the order of
    // registration.
    texts.tab(pages, 1, 6);
    texts.tab(pages, 0, 5);
    texts.action(action, 7);
    texts.show(gone.get(), 1);
    gone.reset();
    texts.apply(catalogue);

    EXPECT_EQ(window.windowTitle(), "Window");
    EXPECT_EQ(label->text(), "Save & close") << "a label shows one ampersand";
    EXPECT_EQ(button->text(), "Save && close");
    EXPECT_EQ(button->toolTip(), "Hint");
    EXPECT_EQ(box->text(), "Group");
    EXPECT_EQ(group->title(), "Group");
    EXPECT_EQ(pages->tabText(0), "First page");
    EXPECT_EQ(pages->tabText(1), "Second page");
    EXPECT_EQ(action->text(), "Copy");

    // The new bytes redefine only messages 1, 6 and 7; the tooltip check at the end shows that
    // message 3 keeps its earlier text.
    apply_language_bytes(catalogue, "STR1 = Finestra\nSTR6 = Seconda pagina\nSTR7 = Copia\n");
    texts.apply(catalogue);
    EXPECT_EQ(window.windowTitle(), "Finestra");
    EXPECT_EQ(pages->tabText(1), "Seconda pagina");
    EXPECT_EQ(action->text(), "Copia");
    EXPECT_EQ(button->toolTip(), "Hint");
}

} // namespace
} // namespace tessaril
