// What a configuration says its converter publishes, what the simulator serves
// from the compiled images, and the rows of their comparison.

#include "core/bacnet/bacnet_numbers.h"
#include "core/bacnet/device_comparison.h"
#include "core/bacnet/expected_device.h"
#include "core/common/safe_file.h"
#include "core/common/text_codec.h"
#include "core/compiler/bank_compiler.h"
#include "virtual_bacnet/served_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace tessaril::bacnet {
namespace {

namespace fs = std::filesystem;

// Both configuration folders are compiled only in temporary copies, so the tests never write into
// the source tree.
const fs::path kExample = fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building";
const fs::path kBoiler = fs::path(TESSARIL_SOURCE_DIR) / "tests" / "data" / "compiler" / "boiler";

// A copy of a configuration folder that lives as long as the object.
class ProjectCopy {
public:
    // The folder name combines the process id with a counter that lives as long as the process, so
    // parallel test processes and successive copies do not share a folder. Only regular files at
    // the top level are copied; subfolders are not.
    explicit ProjectCopy(const fs::path& from)
    {
        static int serial = 0;
        path_ = fs::temp_directory_path() / ("tessaril_bacnet_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(path_);
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), path_ / entry.path().filename());
    }
    // Removal errors are swallowed because a destructor must not throw, and a leftover temporary
    // folder should not fail a test.
    ~ProjectCopy()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The objects bank3.bin of the compiled `project` makes the converter publish.
sim::ServedDevice compiled_device(const fs::path& project)
{
    // The compiler writes its images into the copy, and the copy is deleted when this function
    // returns, so the device has to be loaded from copy/bin before then.
    ProjectCopy copy(project);
    const auto compiled = compiler::compile_configuration(copy.path());
    EXPECT_TRUE(compiled.images_written());
    auto device = sim::load_served_device(copy.path() / "bin");
    EXPECT_TRUE(device) << device.error();
    // On failure the test is marked failed and an empty device is returned, so the checks below
    // report a mismatch instead of crashing.
    return device.value_or(sim::ServedDevice{});
}

// The objects read from the image are exactly those of the EDE export, with the
// same names, instances and units: the object table has one rule.
TEST(ExpectedDevice, IsWhatTheCompiledImagesServe)
{
    for (const auto& project : {kExample, kBoiler}) {
        SCOPED_TRACE(project.filename().string());
        const auto expected = expected_device(project);
        ASSERT_TRUE(expected) << expected.error();
        auto served = compiled_device(project);
        EXPECT_EQ(served.instance, expected->instance);
        // Names from the image go through low_bytes_to_utf8 before they are compared with the
        // expected names.
        EXPECT_EQ(low_bytes_to_utf8(served.name), expected->name);
        // The export lists node by node, the table type by type: the same objects.
        auto objects = expected->objects;
        // Sorting both lists by object id removes the difference in listing order, so the objects
        // can be compared pairwise by index.
        std::ranges::sort(objects, {}, &ExpectedObject::id);
        std::ranges::sort(served.objects, {}, &sim::ServedObject::id);
        // ASSERT rather than EXPECT: with unequal sizes, the pairwise loop would index past the
        // end of the shorter list.
        ASSERT_EQ(served.objects.size(), objects.size());
        for (std::size_t i = 0; i < served.objects.size(); ++i) {
            const auto& s = served.objects[i];
            const auto& e = objects[i];
            EXPECT_EQ(s.id, e.id) << i;
            EXPECT_EQ(low_bytes_to_utf8(s.name), e.name) << i;
            EXPECT_EQ(s.unit, e.unit) << i;
        }
    }
    const auto example = expected_device(kExample);
    ASSERT_TRUE(example);
    EXPECT_EQ(example->instance, 10050u);
    EXPECT_EQ(example->name, "Building-A MBus");
    EXPECT_FALSE(example->mstp);
    EXPECT_EQ(example->ip, (std::array<std::uint8_t, 4>{192, 168, 10, 50}));
    EXPECT_EQ(example->port, 47808);
    EXPECT_FALSE(example->route);
}

TEST(ExpectedDevice, TakesTheMstpRouteAndRefusesAnInstanceThatIsNotOne)
{
    ProjectCopy copy(kExample);
    // Each call replaces the whole ParGen.xml with only the given elements, so every scenario
    // starts from exactly what it writes and not from the previous one.
    const auto write_pargen = [&](std::string_view elements) {
        ASSERT_TRUE(write_file_safely(copy.path() / "ParGen.xml", "<Par_Gen>" + std::string(elements) + "</Par_Gen>"));
    };
    // BACnet_Type 1 selects MS/TP. The serial device id, network and station become the instance
    // and the route, and no IP address is expected.
    write_pargen("<BACnet_Type>1</BACnet_Type><BACnet_Ser_DEV_IDE>321</BACnet_Ser_DEV_IDE>"
                 "<BACnet_Ser_Network>7</BACnet_Ser_Network><BACnet_Ser_ID>12</BACnet_Ser_ID>"
                 "<BACnet_Ser_NAME_STA>Boiler room</BACnet_Ser_NAME_STA>");
    const auto mstp = expected_device(copy.path());
    ASSERT_TRUE(mstp) << mstp.error();
    EXPECT_TRUE(mstp->mstp);
    EXPECT_EQ(mstp->instance, 321u);
    EXPECT_EQ(mstp->name, "Boiler room");
    EXPECT_EQ(mstp->route, (Route{7, {12}}));
    EXPECT_FALSE(mstp->ip);

    // Each bad instance must be refused with an error that names both the element and the file.
    for (const char* instance : {"abc", "4194303", "-1", ""}) {
        write_pargen("<BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>" + std::string(instance) + "</BACnet_DEV_IDE>");
        const auto refused = expected_device(copy.path());
        ASSERT_FALSE(refused) << instance;
        EXPECT_NE(refused.error().find("BACnet_DEV_IDE"), std::string::npos) << refused.error();
        EXPECT_NE(refused.error().find("ParGen.xml"), std::string::npos) << refused.error();
    }
}

// The device always has instance 5 and name "Station", so the tests vary only its objects.
ExpectedDevice expected_of(std::vector<ExpectedObject> objects)
{
    ExpectedDevice device;
    device.instance = 5;
    device.name = "Station";
    device.objects = std::move(objects);
    return device;
}

// This builds a reading that matches the object. Units are set only for types where has_units is
// true, and every object gets the same present value.
ObjectReading read_of(const ExpectedObject& object)
{
    ObjectReading read;
    read.id = object.id;
    read.name = object.name;
    read.type = object.id.type;
    if (has_units(object.id.type))
        read.units = object.unit;
    read.present_value = {Unsigned{1}};
    return read;
}

TEST(DeviceComparison, NamesWhatDiffersObjectByObject)
{
    const ExpectedObject energy{{object_type::kAnalogInput, 0}, "Energy", 19};
    const ExpectedObject text{{object_type::kCharacterStringValue, 0}, "Text", 95};
    const ExpectedObject count{{object_type::kPositiveIntegerValue, 0}, "Count", 95};
    const ExpectedObject time{{object_type::kDateTimeValue, 0}, "Time", 95};
    const auto device = expected_of({energy, text, count, time});

    // The reading starts with the same instance and name as the expected device; its objects are
    // set below.
    DeviceReading read{5, "Station", {}};
    auto renamed = read_of(energy);
    renamed.name = "Energie";
    renamed.units = 18;
    auto text_read = read_of(text); // no units to compare
    auto count_read = read_of(count);
    count_read.units = 96;
    const ObjectReading extra = read_of({{object_type::kAnalogInput, 9}, "Spare", 95});
    // The read objects come in a different order from the expected ones and include one extra. The
    // rows below follow the expected order with the extra last, so the row order is not the read
    // order.
    read.objects = {extra, count_read, text_read, renamed};

    const auto report = compare_device(device, read);
    // Four expected objects plus one extra give five rows.
    ASSERT_EQ(report.rows.size(), 5u);
    const std::pair<ObjectId, RowStatus> expected_rows[] = {
        {energy.id, RowStatus::NameAndUnitDiffer}, {text.id, RowStatus::Matches},
        {count.id, RowStatus::UnitDiffers},        {time.id, RowStatus::Missing},
        {extra.id, RowStatus::Extra},
    };
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
        EXPECT_EQ(report.rows[i].id, expected_rows[i].first) << i;
        EXPECT_EQ(report.rows[i].status, expected_rows[i].second) << i;
    }
    // differing counts every row that does not match: four of the five here, because only the text
    // object matches.
    EXPECT_EQ(report.differing(), 4u);
    EXPECT_FALSE(report.all_match());

    renamed = read_of(energy);
    renamed.name = "Energie";
    // Every read now matches its expected object, in the expected order.
    read.objects = {read_of(energy), text_read, read_of(count), read_of(time)};
    EXPECT_TRUE(compare_device(device, read).all_match());
    // With the units restored and only the name changed, the row becomes NameDiffers rather than
    // NameAndUnitDiffer.
    read.objects[0] = renamed;
    EXPECT_EQ(compare_device(device, read).rows[0].status, RowStatus::NameDiffers);
    read.objects[0] = read_of(energy);
    read.name = "Other station";
    // A different device name leaves every object row matching but still fails all_match, so
    // all_match also checks the device's own name.
    const auto renamed_device = compare_device(device, read);
    EXPECT_EQ(renamed_device.differing(), 0u);
    EXPECT_FALSE(renamed_device.all_match()) << "the device's own name differs";
}

TEST(DeviceComparison, ShowsThePresentValueWithItsUnit)
{
    ObjectReading energy;
    energy.id = {object_type::kAnalogInput, 0};
    energy.units = 62;
    energy.present_value = {21.5f};
    // The unit number is printed by its name after the value.
    EXPECT_EQ(present_value_text(energy), "21.5 degrees-Celsius");
    ObjectReading when;
    when.id = {object_type::kDateTimeValue, 0};
    // A date-time reading holds a Date followed by a Time and prints as a single date-time text
    // with no unit.
    when.present_value = {Date{124, 5, 1, 3}, Time{12, 30, 0, 0}};
    EXPECT_EQ(present_value_text(when), "2024-05-01 12:30:00");
    // An empty reading prints as empty text.
    EXPECT_EQ(present_value_text(ObjectReading{}), "");
}

} // namespace
} // namespace tessaril::bacnet
