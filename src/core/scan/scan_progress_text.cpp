#include "core/scan/scan_progress_text.h"

#include <cstdio>

namespace tessaril {

std::optional<std::string> Progress_Line(const ScanNotice& notice, std::string_view started,
                                         std::string_view finished)
{
    const bool secondary = notice.scan_kind == ScanKind::Secondary;
    switch (notice.kind) {
    case NoticeKind::Start:
        return secondary ? std::optional<std::string>(started) : std::nullopt;
    case NoticeKind::End:
        return secondary ? std::optional<std::string>(finished) : std::nullopt;
    case NoticeKind::Meter:
        break;
    }
    if (secondary) {
        char id[16];
        std::snprintf(id, sizeof id, "%08X", static_cast<unsigned>(notice.number));
        return "ID = " + std::string(id);
    }
    std::string line = "ID = " + std::to_string(notice.number) + '\t';
    if (!notice.found)
        line += kNotFoundMark;
    return line;
}

} // namespace tessaril
