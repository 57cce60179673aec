// The EDE export and the compiled object table describe the same objects: each
// object type is numbered from 0 in the order its records stand in the table.

#include "compiler_test_support.h"

#include "core/ede/ede_export.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace tessaril::compiler {
namespace {

using namespace testing_support;
using Object = std::tuple<std::string, std::string, std::string>; // type, instance, name

// The objects of bank3.bin, numbered per type from its group counts.
std::multiset<Object> compiled_objects(const std::vector<std::uint8_t>& bank3, bool long_names)
{
    // The four object type codes, one per record group, in the order the groups stand in the
    // table.
    const std::uint32_t types[] = {0, 44, 48, 40};
    // Offsets after 0x18800 at which each group's 4-byte record count is read.
    const std::size_t counts_at[] = {640, 660, 664, 668};
    // Without long names the bound is 0x8000 past 0x4F800, and with them 0x4000.
    const std::uint32_t pool = 0x4F800 + (long_names ? 0x4000 : 0x8000);
    std::multiset<Object> objects;
    // Records are 16 bytes long and numbered across all groups, while instances restart at 0 in
    // each group.
    std::size_t record = 0;
    // For each record, the 4-byte value at offset 8 less 0x4F800 gives the offset of its name
    // inside the image.
    for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t i = 0; i < le(bank3, 0x18800 + counts_at[g], 4); ++i, ++record)
            objects.emplace(std::to_string(types[g]), std::to_string(i),
                            text_at(bank3, le(bank3, record * 16 + 8, 4) - 0x4F800));
    // Four type-14 records follow the counted groups and are numbered 0 to 3.
    for (std::size_t i = 0; i < 4; ++i, ++record)
        objects.emplace("14", std::to_string(i), text_at(bank3, le(bank3, record * 16 + 8, 4) - 0x4F800));
    // le(bank3, 8, 4) is the name value of record 0, so the first name must lie at or past the
    // pool bound.
    EXPECT_GE(le(bank3, 8, 4), pool);
    return objects;
}

TEST(EdeAgreement, ExportListsTheCompiledObjects)
{
    // Runs once with the name limit switched off and once switched on, and compares each export
    // against its own build.
    for (const auto* limit : {"0", "1"}) {
        SCOPED_TRACE(limit);
        TempProject project;
        project.copy_folder(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building");
        auto par_gen = read_whole_file(project.path() / "ParGen.xml").value();
        // The example's ParGen.xml must hold this element with value 1. If it did not, find would
        // return npos and replace would throw std::out_of_range.
        const std::string element = "<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>";
        par_gen.replace(par_gen.find(element), element.size(),
                        std::string("<BACnet_Desc_Chars_Limit>") + limit + "</BACnet_Desc_Chars_Limit>");
        project.write("ParGen.xml", par_gen);

        const auto result = built(project.path());
        const auto settings = read_settings_file(project.path() / "ParGen.xml").value();
        const auto used = read_used_nodes(project.path() / "M_Bus.xml").value();
        std::vector<TNodo> nodes;
        for (const auto& n : used)
            nodes.push_back(n.node);
        std::multiset<Object> exported;
        // Both sides are multisets of type, instance and name, so only the objects are compared
        // and not their order.
        for (const auto& o : ede_objects(ede_settings(settings), nodes))
            exported.emplace(o.ObjectType, o.ObjectInstance, o.ObjectName);
        EXPECT_EQ(exported, compiled_objects(image(result, "bank3.bin"), limit == std::string("1")));
        // Guards against a trivial pass where the export and the image agree on almost nothing.
        EXPECT_GT(exported.size(), 20u);
    }
}

} // namespace
} // namespace tessaril::compiler
