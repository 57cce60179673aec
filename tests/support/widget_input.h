#pragma once
// Driving controls as a user does: typing into an edit, choosing from a list,
// clicking a button or a check box.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tessaril::test {

// Replaces the text of an edit by typing.
inline void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Chooses the item at `position` of a drop-down list with the keyboard, so the
// list reports each step as the user's choice.
inline void choose(QComboBox* box, int position)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < position; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), position) << box->objectName().toStdString();
}

// Clicks a button; a check box or radio button on its box, at its left end.
inline void click(QAbstractButton* button)
{
    const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QPoint at = boxed ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Sets a check box by clicking it when it is not as wanted.
inline void set_checked(QCheckBox* box, bool checked)
{
    if (box->isChecked() != checked)
        click(box);
}

} // namespace tessaril::test
