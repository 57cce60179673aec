#pragma once
// What a wired scan reports while it runs and when it ends: its progress notices
// and its result. The numbers are those the Scan & Decode window and the scan's
// listings have always used, so they may travel as plain integers too.

#include <cstdint>

namespace tessaril {

// The kind of a progress notice.
enum class NoticeKind : std::int32_t {
    Start = 1, // a primary or secondary search begins
    Meter = 2, // an address was tried, or a selected meter was read
    End = 3,   // the search ended after its last address or digit
};

// The kind of scan a notice belongs to.
enum class ScanKind : std::int32_t {
    Primary = 1,
    Secondary = 2,
};

// A progress notice.
struct ScanNotice {
    NoticeKind kind = NoticeKind::Start;
    std::uint32_t number = 0; // primary address, or identification number as hex digits
    bool found = false;
    ScanKind scan_kind = ScanKind::Primary;
    friend bool operator==(const ScanNotice&, const ScanNotice&) = default;
};

// How far a running scan has come: the address it asks now and how many of all it
// has done. A primary scan counts addresses; a secondary search counts the values
// of the first digit it has searched below.
struct ScanProgress {
    ScanKind kind = ScanKind::Primary;
    std::uint32_t asking = 0; // primary address, or selection mask as hex digits, F free
    std::uint32_t done = 0;
    std::uint32_t total = 0;
    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

// How the last scan went.
enum class ScanResult : std::int32_t {
    None = -1,      // no scan has run yet
    Normal = 1,     // running, or ended after its last address or digit, a stop or an abort
    NoAnalyzer = 2, // the converter did not enter analyzer mode or did not take the line settings
    SendFailed = 3, // a request could not be sent; the reason comes with the end
};

} // namespace tessaril
