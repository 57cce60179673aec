/*
 * Checks the text and colour chosen for each status line and code, and the percentage shown while
 * a memory range is transferred.
 */
#include "core/serial_updater/status_texts.h"
#include "core/serial_updater/transfer_progress.h"

#include <gtest/gtest.h>

namespace tessaril::boot {
namespace {

TEST(StatusTexts, LinesShareCodesButNotAllTexts)
{
    EXPECT_EQ(status_text(InitCode::Protection).text, "PROTECTION");
    EXPECT_EQ(status_text(StatusLine::Firmware, LineCode::FileNotFound).text, "File Firmware not found");
    EXPECT_EQ(status_text(StatusLine::Project, LineCode::FileNotFound).text, "File Project not found");
    EXPECT_EQ(status_text(StatusLine::Firmware, LineCode::FirmwareProtection).text, "PROTECTION");
    EXPECT_EQ(status_text(StatusLine::Project, LineCode::EraseMemory).rgb, 0xFFFF00u);
    EXPECT_EQ(status_text(StatusLine::Project, LineCode::ProjectProtection).text, "PROTECTION");
    // Codes outside the table, here 10 and -1, fall back to a grey Error on every line.
    for (const auto line : {StatusLine::Init, StatusLine::Firmware, StatusLine::Project}) {
        EXPECT_EQ(status_text(line, 10).text, "Error");
        EXPECT_EQ(status_text(line, 10).rgb, 0x808080u);
        EXPECT_EQ(status_text(line, -1).text, "Error");
    }
    EXPECT_EQ(status_text(StatusLine::Init, 4).rgb, 0x808080u);
    EXPECT_EQ(status_text(StatusLine::Firmware, LineCode::Error).rgb, 0xFF0000u);
}

TEST(TransferProgress, RunsFromZeroToAHundred)
{
    // The result is truncated: 128 of 1000 bytes gives 12 and 896 gives 89, and an address past
    // the end is capped at 100.
    EXPECT_EQ(progress_percent(0x4000, 0x4000, 0x4000 + 1000), 0);
    EXPECT_EQ(progress_percent(0x4000 + 128, 0x4000, 0x4000 + 1000), 12);
    EXPECT_EQ(progress_percent(0x4000 + 896, 0x4000, 0x4000 + 1000), 89);
    // After the last block the address passes the end.
    EXPECT_EQ(progress_percent(0x4000 + 1024, 0x4000, 0x4000 + 1000), 100);
    // An empty range, with end equal to start, and an address below the start both give 0.
    EXPECT_EQ(progress_percent(0x3F080, 0x3F000, 0x3F000), 0);
    EXPECT_EQ(progress_percent(0, 0x4000, 0x5000), 0);
}

} // namespace
} // namespace tessaril::boot
