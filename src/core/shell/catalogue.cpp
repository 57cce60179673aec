/*
 * Holds one text per entry number, starting from a table that is built once from the built-in
 * defaults, where entries without a default hold a single blank. Each catalogue copies that table,
 * replace changes single entries, and reset_to_defaults copies the whole table again.
 */
#include "core/shell/catalogue.h"

#include "core/shell/catalogue_defaults.h"

namespace tessaril {
namespace {

// Text of the entries that carry no built-in text.
constexpr std::string_view kBlank = " ";

const std::vector<std::string>& built_in_texts()
{
    // Built on first use and then shared; every default row number must be below kSize, because it
    // indexes the vector directly.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all(Catalogue::kSize, std::string(kBlank));
        for (const auto& row : catalogue_defaults())
            all[row.number] = std::string(row.text);
        return all;
    }();
    return texts;
}

bool in_range(int number)
{
    return number >= 0 && number < Catalogue::kSize;
}

} // namespace

Catalogue::Catalogue() : texts_(built_in_texts()) {}

void Catalogue::reset_to_defaults()
{
    texts_ = built_in_texts();
}

const std::string& Catalogue::text(int number) const
{
    // Static, so the reference returned for an out-of-range number stays valid.
    static const std::string empty;
    return in_range(number) ? texts_[number] : empty;
}

bool Catalogue::replace(int number, std::string text)
{
    if (!in_range(number))
        return false;
    texts_[number] = std::move(text);
    return true;
}

std::string_view Catalogue::default_text(int number)
{
    return in_range(number) ? std::string_view(built_in_texts()[number]) : std::string_view();
}

} // namespace tessaril
