#pragma once
// Rich text for a label that acts as a web link.

#include <QString>

namespace tessaril {

// A link with visible `text` that opens `target` (both shown as given, not as markup).
inline QString link_text(const QString& target, const QString& text)
{
    return "<a href=\"" + target.toHtmlEscaped() + "\">" + text.toHtmlEscaped() + "</a>";
}

} // namespace tessaril
