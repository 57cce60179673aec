/*
 * Converts each text with qt_text and appends all of them in one addItems call, after any items
 * already in the box.
 */
#include "ui/mbus_network/list_choice.h"

#include "io/common/qt_text.h"

#include <QStringList>

namespace tessaril {

void fill_choices(QComboBox* box, std::span<const std::string_view> texts)
{
    QStringList items;
    items.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string_view text : texts)
        items << qt_text(text);
    box->addItems(items);
}

} // namespace tessaril
