#pragma once
// Creating a window's control under its product name, so tests and style sheets
// find it by that name.

#include <QWidget>

namespace tessaril {

template <class Control>
Control* named(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    return control;
}

} // namespace tessaril
