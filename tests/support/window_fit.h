#pragma once
// Checks that a window's controls show all of their text and do not cover or
// stick out of each other, and saving a screenshot of it into the build tree.

#include <QString>
#include <QStringList>

class QWidget;

namespace tessaril::test {

// Buttons, check boxes, labels, group titles and tab bars too small for their text.
QStringList cut_texts(QWidget* window);

// Controls that cover a sibling or stick out of the widget that holds them,
// looked for below `parent` (the whole window when null).
QStringList misplaced(QWidget* window, QWidget* parent = nullptr);

// Saves `window` as screenshots/<name>.png in the build tree and checks its fit.
void shoot(QWidget* window, const QString& name);

} // namespace tessaril::test
