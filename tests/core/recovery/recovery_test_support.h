#pragma once
// Helpers of the recovery tests: writing a made configuration into a folder,
// and recovering images and compiling the result again.

#include "compiler_test_support.h"
#include "configuration_generator.h"

#include "core/comm_settings/pargen_file.h"
#include "core/image_inspection/image_comparison.h"
#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/network_writer.h"
#include "core/recovery/configuration_recovery.h"
#include "core/recovery/recovered_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril::compiler::testing_support {

using Images = std::vector<BankImage>;

inline void write_configuration(const TempProject& project, const GeneratedConfiguration& c)
{
    if (c.settings) {
        ASSERT_TRUE(save_comm_settings(project.path() / "ParGen.xml", *c.settings));
    }
    ASSERT_TRUE(write_network(project.path() / "M_Bus.xml", c.nodes, c.wireless));
    ASSERT_TRUE(save_bdt_file(project.path() / "BACnet_BDT.xml", c.rows));
}

inline std::string names_of(const Images& images)
{
    std::string out;
    for (const auto& image : images)
        out += image.file_name + " ";
    return out;
}

// The images of `all` named `names`; none when one of them is missing.
inline Images images_named(const Images& all, const std::vector<std::string_view>& names)
{
    Images out;
    for (const auto name : names)
        for (const auto& image : all)
            if (image.file_name == name)
                out.push_back(image);
    return out.size() == names.size() ? out : Images{};
}

// Recovers `given`, compiles what was recovered, and fails for every given
// image that does not come back byte for byte.
inline std::optional<RecoveredConfiguration> expect_same_images(const Images& given)
{
    auto recovered = recover_configuration(given);
    EXPECT_TRUE(recovered) << names_of(given) << ": " << (recovered ? "" : recovered.error());
    if (!recovered)
        return std::nullopt;
    TempProject again;
    EXPECT_TRUE(write_recovered_files(again.path(), *recovered));
    const auto result = built(again.path());
    for (const auto& original : given) {
        std::ostringstream listing;
        for (const auto& difference : compare_images(original.file_name, original.bytes, image(result, original.file_name)))
            listing << "\n  " << difference_text(difference);
        EXPECT_TRUE(listing.str().empty()) << original.file_name << " recovered from " << names_of(given)
                                           << "differs in" << listing.str();
    }
    return std::move(*recovered);
}

// Whether some note, in English, holds `words`.
inline bool noted(const RecoveredConfiguration& r, std::string_view words)
{
    const Catalogue english;
    for (const auto& note : r.notes)
        if (note_text(note, english).find(words) != std::string::npos)
            return true;
    return false;
}

} // namespace tessaril::compiler::testing_support
