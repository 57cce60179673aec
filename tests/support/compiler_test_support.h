#pragma once
// Helpers of the compiler tests: fixture folders, throw-away configuration
// folders, and reading numbers out of compiled images.

#include "core/common/byte_reader.h"
#include "core/common/safe_file.h"
#include "core/compiler/bank_compiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tessaril::compiler::testing_support {

namespace fs = std::filesystem;

inline fs::path fixture(std::string_view name)
{
    return fs::path(TESSARIL_SOURCE_DIR) / "tests" / "data" / "compiler" / name;
}

// A configuration folder that lives as long as the object.
class TempProject {
public:
    TempProject()
    {
        static int serial = 0;
        path_ = fs::temp_directory_path()
                / ("tessaril_compiler_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(path_);
    }
    ~TempProject()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempProject(const TempProject&) = delete;
    TempProject& operator=(const TempProject&) = delete;

    const fs::path& path() const { return path_; }

    void write(std::string_view file, std::string_view text) const
    {
        ASSERT_TRUE(write_file_safely(path_ / file, text));
    }
    // Copies every file of a folder.
    void copy_folder(const fs::path& folder) const
    {
        for (const auto& entry : fs::directory_iterator(folder))
            fs::copy_file(entry.path(), path_ / entry.path().filename());
    }
    // Copies every file of a fixture folder.
    void copy_from(std::string_view fixture_name) const { copy_folder(fixture(fixture_name)); }

private:
    fs::path path_;
};

// A ParGen.xml with the given elements after Meter_Baud, Meter_Par and Meter_Req_Delay.
inline std::string par_gen(std::string_view elements = "")
{
    return "<Par_Gen><Meter_Baud>3</Meter_Baud><Meter_Par>2</Meter_Par>"
           "<Meter_Req_Delay>100</Meter_Req_Delay>"
           + std::string(elements) + "</Par_Gen>";
}

// An M_Bus.xml holding `nodes`.
inline std::string network(std::string_view nodes)
{
    return "<M-Bus_Network>" + std::string(nodes) + "</M-Bus_Network>";
}

// The image named `file_name` of a built result; fails the test when it is missing.
inline const std::vector<std::uint8_t>& image(const CompileResult& result, std::string_view file_name)
{
    for (const auto& i : result.images)
        if (i.file_name == file_name)
            return i.bytes;
    ADD_FAILURE() << file_name << " was not built";
    static const std::vector<std::uint8_t> none;
    return none;
}

// Images must outlive the reference: no image of a temporary result.
const std::vector<std::uint8_t>& image(CompileResult&& result, std::string_view file_name) = delete;

inline bool has_image(const CompileResult& result, std::string_view file_name)
{
    for (const auto& i : result.images)
        if (i.file_name == file_name)
            return true;
    return false;
}

inline std::uint64_t le(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width)
{
    ByteReader reader(bytes);
    EXPECT_TRUE(reader.seek(offset));
    return reader.le(width).value_or(0xDEADBEEF);
}

inline std::vector<std::uint8_t> bytes_at(std::span<const std::uint8_t> bytes, std::size_t offset,
                                          std::size_t width)
{
    if (offset + width > bytes.size()) {
        ADD_FAILURE() << "bytes " << offset << "+" << width << " past the end";
        return {};
    }
    return {bytes.begin() + offset, bytes.begin() + offset + width};
}

// The zero-ended text at `offset`.
inline std::string text_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::string text;
    while (offset < bytes.size() && bytes[offset] != 0)
        text += static_cast<char>(bytes[offset++]);
    return text;
}

inline bool all_zero(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t end)
{
    for (std::size_t i = offset; i < end; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Builds the images of a folder and fails the test when the compile is refused.
inline CompileResult built(const fs::path& project)
{
    auto result = Build_Bank_Images(project);
    EXPECT_EQ(result.status, CompileStatus::Built);
    for (const auto& message : result.messages)
        ADD_FAILURE() << message;
    return result;
}

} // namespace tessaril::compiler::testing_support
