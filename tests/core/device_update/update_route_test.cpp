/*
 * Writes a ParGen.xml into a per-process temporary folder, reads its BACnet type with
 * Get_Type_BACnet and checks the route that update_route picks for that type. The table covers
 * known, unknown and hexadecimal values as well as unreadable text, elements and files. Each
 * unreadable case expects type 0 and the Ethernet route.
 */
#include "core/device_update/update_route.h"

#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

struct TypeCase {
    const char* name;
    // std::nullopt leaves the folder empty, so Get_Type_BACnet is given a path that does not
    // exist.
    std::optional<std::string> pargen; // the file's text; nothing: no file
    int type;
    UpdateRoute route;
};

void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

class BACnetTypeOfTheFile : public ::testing::TestWithParam<TypeCase> {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test processes out of each other's folders. TearDown
        // removes the folder after every case.
        dir_ = fs::temp_directory_path() / ("tessaril_update_route_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(BACnetTypeOfTheFile, ChoosesTheDialog)
{
    const auto& c = GetParam();
    const auto file = dir_ / "ParGen.xml";
    if (c.pargen) {
        ASSERT_TRUE(write_file_safely(file, *c.pargen));
    }
    const int type = Get_Type_BACnet(file);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(update_route(type), c.route);
}

// Types 1 and 5 go serial while 0 and 2 go over Ethernet. A text that is not a number, an empty
// element, a missing element, malformed XML and a missing file each read as 0.
INSTANTIATE_TEST_SUITE_P(Table, BACnetTypeOfTheFile, ::testing::Values(
    TypeCase{"ip", "<Par_Gen><BACnet_Type>0</BACnet_Type></Par_Gen>", 0, UpdateRoute::Ethernet},
    TypeCase{"mstp", "<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>", 1, UpdateRoute::Serial},
    TypeCase{"mstp_new_hardware", "<Par_Gen><BACnet_Type>2</BACnet_Type></Par_Gen>", 2, UpdateRoute::Ethernet},
    TypeCase{"unknown_type", "<Par_Gen><BACnet_Type>5</BACnet_Type></Par_Gen>", 5, UpdateRoute::Serial},
    TypeCase{"hexadecimal", "<Par_Gen><BACnet_Type>$1</BACnet_Type></Par_Gen>", 1, UpdateRoute::Serial},
    TypeCase{"not_a_number", "<Par_Gen><BACnet_Type>MS/TP</BACnet_Type></Par_Gen>", 0, UpdateRoute::Ethernet},
    TypeCase{"empty", "<Par_Gen><BACnet_Type></BACnet_Type></Par_Gen>", 0, UpdateRoute::Ethernet},
    TypeCase{"no_element", "<Par_Gen><Meter_Baud>2</Meter_Baud></Par_Gen>", 0, UpdateRoute::Ethernet},
    TypeCase{"not_well_formed", "<Par_Gen><BACnet_Type>1</BACnet_Type>", 0, UpdateRoute::Ethernet},
    TypeCase{"no_file", std::nullopt, 0, UpdateRoute::Ethernet}));

} // namespace
} // namespace tessaril
