/*
 * Builds a tree of scalars, keyed objects and arrays through the static factories plus add and
 * push, then renders that one tree in two ways. to_json recurses through json with two-space
 * indentation. to_text recurses through text_lines, which prints "key: value" lines and hands any
 * array of flat objects to table. Both walk members_ in insertion order, and scalar_text gives the
 * text form of every leaf.
 */
#include "core/bank_image/listing.h"

#include "core/common/json_text.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tessaril::compiler {
namespace {

// Two spaces per level, so depth 3 gives six spaces.
std::string indent(int depth)
{
    return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

// Uppercase digits with no padding, so 255 becomes "0xFF"; the 24-byte buffer fits "0x" plus 16
// digits and the terminator.
std::string hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

// The hexadecimal flag only changes scalar_text; json always writes number_ in decimal.
Listing Listing::number(std::uint64_t value, bool hexadecimal)
{
    Listing l(Kind::Number);
    l.number_ = value;
    l.hexadecimal_ = hexadecimal;
    return l;
}

Listing Listing::text(std::string value)
{
    Listing l(Kind::Text);
    l.text_ = std::move(value);
    return l;
}

// Held in number_ as 1 or 0, which scalar_text and json both read back.
Listing Listing::boolean(bool value)
{
    Listing l(Kind::Boolean);
    l.number_ = value ? 1 : 0;
    return l;
}

// Keys are not checked, so a repeated key is kept and printed twice. Returning *this lets adds be
// chained.
Listing& Listing::add(std::string key, Listing value)
{
    if (kind_ != Kind::Object)
        throw std::logic_error("members belong to objects");
    members_.emplace_back(std::move(key), std::move(value));
    return *this;
}

Listing& Listing::push(Listing value)
{
    if (kind_ != Kind::Array)
        throw std::logic_error("elements belong to arrays");
    // The empty key lets arrays share members_ with objects; text_lines prints "-" in its place.
    members_.emplace_back(std::string(), std::move(value));
    return *this;
}

// Objects and arrays yield an empty string here.
std::string Listing::scalar_text() const
{
    switch (kind_) {
    case Kind::Number: return hexadecimal_ ? hex(number_) : std::to_string(number_);
    case Kind::Text: return text_;
    case Kind::Boolean: return number_ ? "yes" : "no";
    default: return {};
    }
}

void Listing::json(std::string& out, int depth) const
{
    switch (kind_) {
    case Kind::Number: out += std::to_string(number_); return;
    case Kind::Text: out += json_string(text_); return;
    case Kind::Boolean: out += number_ ? "true" : "false"; return;
    case Kind::Object:
    case Kind::Array: break;
    }
    const bool object = kind_ == Kind::Object;
    // An empty container stays on one line, so an empty object member renders as "key": {}.
    if (members_.empty()) {
        out += object ? "{}" : "[]";
        return;
    }
    out += object ? "{\n" : "[\n";
    for (std::size_t i = 0; i < members_.size(); ++i) {
        out += indent(depth + 1);
        if (object)
            out += json_string(members_[i].first) + ": ";
        // The nested value starts right after its key and closes at its own depth.
        members_[i].second.json(out, depth + 1);
        out += i + 1 < members_.size() ? ",\n" : "\n";
    }
    out += indent(depth) + (object ? "}" : "]");
}

std::string Listing::to_json() const
{
    std::string out;
    json(out, 0);
    return out + "\n";
}

bool Listing::is_flat_object() const
{
    return kind_ == Kind::Object && std::ranges::all_of(members_, [](const auto& m) {
               return m.second.kind_ != Kind::Object && m.second.kind_ != Kind::Array;
           });
}

bool Listing::is_table() const
{
    return kind_ == Kind::Array && !members_.empty()
           && std::ranges::all_of(members_, [](const auto& m) { return m.second.is_flat_object(); });
}

// Columns come from the first row's keys. Later rows are matched by position, not by key, so extra
// members are dropped and missing ones print blank.
void Listing::table(std::string& out, int depth) const
{
    const auto& columns = members_.front().second.members_;
    std::vector<std::size_t> widths;
    for (const auto& [key, value] : columns)
        widths.push_back(key.size());
    for (const auto& [unused, row] : members_)
        for (std::size_t c = 0; c < row.members_.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row.members_[c].second.scalar_text().size());
    const auto line = [&](const auto& cell_of) {
        std::string text = indent(depth);
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const std::string cell = cell_of(c);
            // Pads each cell to its column width plus two spaces, and leaves the last column
            // unpadded. With widths 4 and 2, "name" and "id" give "name  id".
            text += cell + (c + 1 < widths.size() ? std::string(widths[c] - cell.size() + 2, ' ') : "");
        }
        // Drops the blanks that empty trailing cells leave behind.
        text.erase(text.find_last_not_of(' ') + 1);
        out += text + "\n";
    };
    line([&](std::size_t c) { return columns[c].first; });
    for (const auto& [unused, row] : members_)
        line([&](std::size_t c) {
            return c < row.members_.size() ? row.members_[c].second.scalar_text() : std::string();
        });
}

void Listing::text_lines(std::string& out, int depth) const
{
    // The table test comes first, so an array of flat objects nested in an object prints as a
    // table one level deeper. A scalar at the top has no members and prints nothing.
    if (is_table()) {
        table(out, depth);
        return;
    }
    for (const auto& [key, value] : members_) {
        const std::string label = indent(depth) + (kind_ == Kind::Array ? "-" : key + ":");
        if (value.kind_ == Kind::Object || value.kind_ == Kind::Array) {
            out += label + (value.members_.empty() ? " (none)\n" : "\n");
            value.text_lines(out, depth + 1);
        } else {
            out += label + " " + value.scalar_text() + "\n";
        }
    }
}

std::string Listing::to_text() const
{
    std::string out;
    text_lines(out, 0);
    return out;
}

} // namespace tessaril::compiler
