#pragma once
// A listing of what an image holds: a tree of named values that prints either
// as readable text or as JSON, so both forms always show the same content.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessaril::compiler {

class Listing {
public:
    enum class Kind : std::uint8_t { Object, Array, Number, Text, Boolean };

    static Listing object() { return Listing(Kind::Object); }
    static Listing array() { return Listing(Kind::Array); }
    // A number; `hexadecimal` shows it as 0x... in the text form (JSON keeps a number).
    static Listing number(std::uint64_t value, bool hexadecimal = false);
    static Listing text(std::string value);
    static Listing boolean(bool value);

    // Adds a member to an object; returns the object.
    Listing& add(std::string key, Listing value);
    // Appends an element to an array; returns the array.
    Listing& push(Listing value);

    // JSON, two-space indentation, members in the order they were added.
    std::string to_json() const;
    // Readable text: "name: value" lines, nested by indentation; an array of flat
    // objects prints as a table with one row per element.
    std::string to_text() const;

private:
    explicit Listing(Kind kind) : kind_(kind) {}
    void json(std::string& out, int depth) const;
    void text_lines(std::string& out, int depth) const;
    std::string scalar_text() const;
    bool is_flat_object() const;
    bool is_table() const;
    void table(std::string& out, int depth) const;

    Kind kind_;
    std::uint64_t number_ = 0;
    bool hexadecimal_ = false;
    std::string text_;
    std::vector<std::pair<std::string, Listing>> members_; // array elements have empty keys
};

} // namespace tessaril::compiler
