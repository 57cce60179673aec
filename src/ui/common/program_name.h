#pragma once
// The name Qt knows the running program by.

#include <QString>

namespace tessaril {

// Names the running program `name` for Qt (its data folder is named after it). No
// display name is given: Qt would append one to the caption of every window and
// message box, and the captions must read exactly as each window sets them.
void name_program(const QString& name);

} // namespace tessaril
