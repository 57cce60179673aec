// The round trip of a recovery. Configurations made from seeds are compiled,
// recovered from the whole bin/ folder and from each kind of image alone, and
// compiled again: every image given must come back byte for byte. Recovered from
// the whole folder, every value the notes do not name must be the value written.

#include "recovery_test_support.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/object_group.h"
#include "core/common/integer_text.h"
#include "core/common/text_codec.h"
#include "core/recovery/recovery_messages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <set>
#include <sstream>

namespace tessaril::compiler {
namespace {

using namespace testing_support;

// The images a user may hold without the rest of bin/.
const std::vector<std::vector<std::string_view>> kKindsAlone = {
    {"bank3.bin"}, {"bank1_ESP32.bin", "bank2_ESP32.bin"}, {"bank1.bin"}, {"bank1.bin", "bank2.bin"}};

// Seeds recovered from the whole bin/ folder, and the first of them also from
// each kind of image alone.
constexpr std::uint32_t kSeeds = 1000;
constexpr std::uint32_t kSeedsAlsoByKind = 200;

// The notes that name ParGen.xml elements first.
constexpr int kSettingsNotes[] = {kNoteNoSettingsFile, kNoteUnused, kNoteMstpOnly, kNoteIpOnly,
                                  kNoteNotInTheImages, kNoteGatewayOff, kNoteHardwareUnknown,
                                  kNoteShortDelay, kNoteLegacyStationName, kNoteMstpStationName,
                                  kNoteNameModeUnknown, kNoteBaudRateOnly, kNoteMacLowByte,
                                  kNoteNotANumber};

// The ParGen.xml elements some note names.
std::set<std::string, std::less<>> noted_elements(const RecoveredConfiguration& r)
{
    std::set<std::string, std::less<>> out;
    for (const auto& note : r.notes) {
        if (std::ranges::find(kSettingsNotes, note.message) == std::end(kSettingsNotes) || note.arguments.empty())
            continue;
        std::istringstream elements(note.arguments.front());
        for (std::string element; std::getline(elements >> std::ws, element, ',');)
            out.insert(element);
    }
    return out;
}

std::string low_bytes(const std::string& text, std::size_t limit = std::string::npos)
{
    return utf8_to_low_bytes(text).substr(0, limit);
}

void expect_settings_as_written(const GeneratedConfiguration& c, const RecoveredConfiguration& r)
{
    ASSERT_EQ(c.settings.has_value(), r.settings.has_value());
    if (!c.settings)
        return;
    const auto written = parse_pargen_values(pargen_text(*c.settings)).value();
    const auto noted = noted_elements(r);
    const auto recovered = parse_pargen_values(pargen_text(*r.settings)).value();
    for (const auto& [element, text] : recovered) {
        if (noted.contains(element))
            continue;
        ASSERT_TRUE(written.contains(element)) << element << " was not written";
        // A number may come back written another way ("0x10" as "16").
        const auto& as_written = written.at(element);
        if (const auto number = parse_int32(as_written)) {
            EXPECT_EQ(number, parse_int32(text)) << element << " written as " << as_written;
        } else {
            EXPECT_EQ(low_bytes(as_written), low_bytes(text)) << element;
        }
    }
}

void expect_variable_as_written(const TVariabile& o, const TNodo& on, const TVariabile& v, const TNodo& vn,
                                std::size_t limit)
{
    EXPECT_EQ(std::tie(o.Type_Of_Data, o.Function_Field, o.Dimension, o.Unita, o.Storage_Number, o.Tariff, o.VIFE,
                       o.BCDtoINT, o.Length, o.Position, o.Post_Operation),
              std::tie(v.Type_Of_Data, v.Function_Field, v.Dimension, v.Unita, v.Storage_Number, v.Tariff, v.VIFE,
                       v.BCDtoINT, v.Length, v.Position, v.Post_Operation));
    EXPECT_EQ(low_bytes(o.VIF_ASCII), low_bytes(v.VIF_ASCII));
    const auto group = classify_variable(o, on, ImageGeneration::Newer);
    EXPECT_EQ(group, classify_variable(v, vn, ImageGeneration::Newer)) << "the object kind";
    if (group == ObjectGroup::None)
        return;
    EXPECT_EQ(low_bytes(o.Description, limit), low_bytes(v.Description));
    EXPECT_EQ(o.BACnet_EngUnit, v.BACnet_EngUnit);
}

void expect_network_as_written(const TempProject& original, const RecoveredConfiguration& r, std::size_t limit)
{
    const auto used = read_used_nodes(original.path() / "M_Bus.xml").value();
    ASSERT_EQ(used.size(), r.nodes.size());
    for (std::size_t i = 0; i < used.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i + 1));
        const auto& [o, w] = used[i];
        const auto& n = r.nodes[i];
        const auto& rw = r.wireless[i];
        EXPECT_EQ(w.wireless(), rw.wireless());
        if (w.wireless()) {
            EXPECT_EQ(std::tie(w.man_id, w.address, w.version, w.device_type, w.key_enabled, w.key),
                      std::tie(rw.man_id, rw.address, rw.version, rw.device_type, rw.key_enabled, rw.key));
        }
        EXPECT_EQ(std::tie(o.Node_ID_Type, o.Send_SNK, o.Reset_App, o.Cut_After, o.Node_State, o.Ident_Num,
                           o.BCDtoINT_IN, o.Swap_Ident, o.Var_List_Type),
                  std::tie(n.Node_ID_Type, n.Send_SNK, n.Reset_App, n.Cut_After, n.Node_State, n.Ident_Num,
                           n.BCDtoINT_IN, n.Swap_Ident, n.Var_List_Type));
        EXPECT_EQ(address_in_use(o), address_in_use(n));
        EXPECT_EQ(node_state_object_kind(o), node_state_object_kind(n));
        if (o.Node_State == 1 || o.Ident_Num == 1) {
            EXPECT_EQ(low_bytes(o.Description, limit - 3), low_bytes(n.Description));
        }
        ASSERT_EQ(o.Var_List.size(), n.Var_List.size());
        for (std::size_t k = 0; k < o.Var_List.size(); ++k) {
            SCOPED_TRACE("variable " + std::to_string(k + 1));
            expect_variable_as_written(o.Var_List[k], o, n.Var_List[k], n, limit);
        }
    }
}

// What the seeds made, so that a generator that stopped making something shows.
struct Coverage {
    std::set<std::string> seen;
    void note(const GeneratedConfiguration& c, const TempProject& project)
    {
        if (!c.settings)
            seen.insert("no ParGen.xml");
        else
            seen.insert("BACnet type " + std::to_string(c.settings->BACnet_Type)
                        + (c.settings->BACnet_IP_Desc_Limit ? " long names" : " short names"));
        const auto used = read_used_nodes(project.path() / "M_Bus.xml").value();
        for (const auto& [node, wireless] : used) {
            seen.insert(wireless.wireless() ? "wireless meter" : "wired meter");
            seen.insert(node.Var_List_Type == kByType ? "By Type" : "By Position");
        }
        if (c.settings && c.settings->BACnet_Type == 0 && c.settings->BACnet_EN_BBMD && !c.rows.empty())
            seen.insert("broadcast rows");
    }
};

TEST(RecoveryRoundTrip, SeededConfigurationsCompileToTheSameImagesFromAnyImagesTheyLeft)
{
    Coverage coverage;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto configuration = ConfigurationGenerator(seed).make();
        TempProject original;
        write_configuration(original, configuration);
        const auto first = built(original.path());
        coverage.note(configuration, original);
        const auto whole = expect_same_images(first.images);
        if (whole) {
            const bool long_names = configuration.settings && configuration.settings->BACnet_IP_Desc_Limit;
            expect_settings_as_written(configuration, *whole);
            expect_network_as_written(original, *whole, long_names ? kLongNameLimit : kShortNameLimit);
        }
        if (seed > kSeedsAlsoByKind)
            continue;
        for (const auto& kind : kKindsAlone)
            if (const auto images = images_named(first.images, kind); !images.empty())
                expect_same_images(images);
    }
    for (const auto* wanted : {"no ParGen.xml", "BACnet type 0 short names", "BACnet type 0 long names",
                               "BACnet type 1 short names", "BACnet type 1 long names", "BACnet type 2 short names",
                               "BACnet type 2 long names", "wired meter", "wireless meter", "By Type", "By Position",
                               "broadcast rows"})
        EXPECT_TRUE(coverage.seen.contains(wanted)) << "no seed made a configuration with " << wanted;
}

} // namespace
} // namespace tessaril::compiler
