#pragma once
// A text of a decoded record that is most often one of the decoder's fixed table
// texts: it refers to the table text until something is appended, and only then
// holds characters of its own. Decoding a record this way builds no string for
// its description, data-field and function texts.

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tessaril {

class RecordText {
public:
    RecordText() = default;
    RecordText(std::string text) : own_(std::move(text)) {}
    RecordText(const char* text) : own_(text) {}

    // A text that refers to `table_text`, which must live as long as the program.
    [[nodiscard]] static RecordText Table(std::string_view table_text)
    {
        RecordText text;
        text.table_ = table_text;
        return text;
    }

    [[nodiscard]] std::string_view view() const
    {
        return table_.data() ? table_ : std::string_view(own_);
    }
    operator std::string_view() const { return view(); }
    [[nodiscard]] bool empty() const { return view().empty(); }

    RecordText& operator+=(std::string_view more)
    {
        if (table_.data()) {
            own_.reserve(table_.size() + more.size());
            own_.assign(table_);
            table_ = {};
        }
        own_ += more;
        return *this;
    }

    friend bool operator==(const RecordText& a, std::string_view b) { return a.view() == b; }
    friend std::string operator+(const RecordText& a, std::string_view b)
    {
        std::string joined;
        joined.reserve(a.view().size() + b.size());
        joined.append(a.view()).append(b);
        return joined;
    }
    friend std::ostream& operator<<(std::ostream& out, const RecordText& text)
    {
        return out << text.view();
    }

private:
    std::string_view table_; // the table text while nothing is appended; null otherwise
    std::string own_;
};

} // namespace tessaril
