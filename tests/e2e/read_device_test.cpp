// tessaril-cli read-device against the simulated boot loader holding a compiled
// MS/TP image: the file read equals the image loaded and recovers the
// configuration; a device that does not answer, another kind of device, memory
// without an image and an existing output file end with the reason, a non-zero
// exit and no file; a preload the simulated memory cannot hold stops the simulator.

#include "scan_programs.h"
#include "serial_sim.h"

#include "core/common/safe_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tessaril::e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using scan_e2e::run_program;

QString q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

class ReadDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        fs::copy(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building", root_ / "mstp");
        // The example building, switched to the MS/TP serial device.
        auto settings = read_whole_file(root_ / "mstp" / "ParGen.xml").value();
        const std::string ip = "<BACnet_Type>0</BACnet_Type>";
        settings.replace(settings.find(ip), ip.size(), "<BACnet_Type>1</BACnet_Type>");
        ASSERT_TRUE(write_file_safely(root_ / "mstp" / "ParGen.xml", settings));
        ASSERT_EQ(cli({"compile", q(root_ / "mstp")}).exit_code, 0);
        image_ = root_ / "mstp" / "bin" / "bank1.bin";
        fs::create_directories(root_ / "read");
        out_ = root_ / "read" / "bank1.bin";
        port_ = q(root_ / "ttyBOOT");
    }

    static scan_e2e::Run cli(const QStringList& arguments) { return run_program("tessaril-cli", arguments); }

    // The boot loader of a device of `kind` holding the compiled image in its configuration section.
    void start_device(const QString& kind = "0x97", bool loaded = true)
    {
        const auto load = loaded ? QStringList{"--load", q(image_) + "@0x24000"} : QStringList{};
        device_.emplace(port_, q(root_ / "dump"), kind, load);
        ASSERT_TRUE(device_->ready());
    }

    scan_e2e::Run read_device() { return cli({"read-device", port_, q(out_)}); }

    QTemporaryDir dir_;
    fs::path root_;
    fs::path image_;
    fs::path out_;
    QString port_;
    std::optional<SimBootLoader> device_;
};

TEST_F(ReadDevice, ReadsTheImageLoadedAndItRecoversTheConfiguration)
{
    start_device();
    const auto run = read_device();
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_THAT(run.out.toStdString(), HasSubstr("Reading the configuration image: 100%"));
    EXPECT_EQ(read_whole_file(out_).value(), read_whole_file(image_).value());

    const auto recover = cli({"recover", q(out_), q(root_ / "recovered")});
    ASSERT_EQ(recover.exit_code, 0) << recover.err.toStdString();
    EXPECT_THAT(recover.out.toStdString(), HasSubstr("bank1.bin: the same, byte for byte"));
    const auto network = read_whole_file(root_ / "recovered" / "M_Bus.xml").value();
    for (const char* meter : {"HeatMeter_Flat1", "WaterMeter_Cold", "ElecMeter_Main"})
        EXPECT_THAT(network, HasSubstr(meter));
}

TEST_F(ReadDevice, ExistingOutputFileIsRefusedBeforeAnythingIsRead)
{
    start_device();
    ASSERT_TRUE(write_file_safely(out_, "kept"));
    const auto run = read_device();
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_THAT(run.err.toStdString(), HasSubstr("bank1.bin exists already; nothing was read"));
    EXPECT_EQ(read_whole_file(out_).value(), "kept");
    ASSERT_TRUE(device_->stop());
    EXPECT_EQ(device_->frames(), 0);
}

// A read that ends without an image: the device, the exit code and the reason.
struct Refused {
    const char* name;
    const char* kind;
    bool loaded;   // the compiled image is in the device's memory
    bool silent;   // the device stops answering once started
    int exit_code;
    const char* reason;
};

void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class ReadDeviceRefused : public ReadDevice, public ::testing::WithParamInterface<Refused> {};

TEST_P(ReadDeviceRefused, EndsWithTheReasonAndNoFile)
{
    const auto& c = GetParam();
    start_device(c.kind, c.loaded);
    if (c.silent)
        device_->silence();
    const auto run = read_device();
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_THAT(run.err.toStdString(), HasSubstr(c.reason));
    EXPECT_THAT(run.err.toStdString(), HasSubstr("nothing was written"));
    EXPECT_TRUE(fs::is_empty(root_ / "read")) << "a file was left";
}

INSTANTIATE_TEST_SUITE_P(Table, ReadDeviceRefused, ::testing::Values(
    Refused{"SilentDevice", "0x97", true, true, 2,
            "the device did not answer as expected: reading the device kind code"},
    Refused{"OtherKindOfDevice", "0x85", true, false, 2,
            "the device reports the kind code 0x85, not the MS/TP serial device's 0x97"},
    Refused{"NoImageInTheDevice", "0x97", false, false, 3, 
            "it holds no whole MS/TP configuration image: its header does not point"}));

// A device whose update was cut: the first bytes of the image, the rest erased.
class ReadDeviceCut : public ReadDevice, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ReadDeviceCut, IsRefusedWithTheReasonAndNoFile)
{
    const auto whole = read_whole_file(image_).value();
    const auto kept = std::min(GetParam(), whole.size() - 1);
    image_ = root_ / "cut.bin";
    ASSERT_TRUE(write_file_safely(image_, whole.substr(0, kept)));
    start_device();
    const auto run = read_device();
    EXPECT_EQ(run.exit_code, 3) << run.out.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr("it holds no whole MS/TP configuration image: "));
    EXPECT_THAT(run.err.toStdString(), HasSubstr("nothing was written"));
    EXPECT_THAT(run.out.toStdString(), ::testing::Not(HasSubstr("Wrote")));
    EXPECT_TRUE(fs::is_empty(root_ / "read")) << "a file was left";
}

// Bytes kept: in the node records, the object records, the name pool, and all
// but the last byte of the image.
INSTANTIATE_TEST_SUITE_P(Kept, ReadDeviceCut, ::testing::Values(100, 1200, 35000, SIZE_MAX),
                         [](const auto& info) {
                             return info.param == SIZE_MAX ? std::string("AllButTheLastByte")
                                                           : std::to_string(info.param) + "Bytes";
                         });

TEST_F(ReadDevice, PreloadThatDoesNotFitBelowTheKindCodeEndsTheSimulator)
{
    const auto run = run_program("tessaril-sim", {"bootloader", "--link", port_, "--load", q(image_) + "@0x3E000"});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_THAT(run.err.toStdString(), HasSubstr("bytes from address 253952 do not fit below the kind code"));
    EXPECT_FALSE(fs::exists(root_ / "ttyBOOT"));
}

TEST_F(ReadDevice, PortThatCannotBeOpenedIsNamed)
{
    port_ = q(root_ / "no-such-port");
    const auto run = read_device();
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.err.toStdString(), HasSubstr("cannot use the port " + port_.toStdString()));
    EXPECT_FALSE(fs::exists(out_));
}

} // namespace
} // namespace tessaril::e2e
