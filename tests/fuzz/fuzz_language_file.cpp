// Language files come from translators and users: any bytes must parse without a
// fault, and every entry a line sets must be a clean catalogue text.
#include "core/common/text_codec.h"
#include "core/shell/language_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Text is valid UTF-8 when a round trip through UTF-16 returns it unchanged.
bool valid_utf8(std::string_view text)
{
    return tessaril::utf16_to_utf8(tessaril::utf8_to_utf16(text)) == text;
}

// Aborting turns a broken rule into a crash that the fuzzer reports and keeps.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tessaril;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto text = decode_language_bytes(bytes);
    check(valid_utf8(text));
    std::size_t start = 0;
    // The loop runs while start <= size, so the piece after the last separator is parsed even when
    // empty; "a\r\nb" gives "a", "" and "b".
    while (start <= text.size()) {
        const auto end = std::min(text.find_first_of("\r\n", start), text.size());
        const auto line = std::string_view(text).substr(start, end - start);
        if (const auto entry = parse_language_line(line)) {
            check(entry->number >= 0 && entry->number < Catalogue::kSize);
            check(valid_utf8(entry->text));
            check(entry->text.find("\xC2\xB6") == std::string::npos);
            check(entry->text.find("/#/") == std::string::npos);
            check(entry->text.find_first_of("\r\n") == std::string::npos);
        }
        start = end + 1;
    }
    Catalogue catalogue;
    apply_language_bytes(catalogue, bytes);
    // Applying any bytes at all must leave the catalogue at its fixed size.
    check(catalogue.size() == Catalogue::kSize);
    return 0;
}
