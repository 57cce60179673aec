// Hostile names through tessaril-cli: a name with the EDE file's separator, a line
// break, a tab or a C1 control is listed by check with its place and refused by
// ede in both layouts, naming it and leaving no file behind.

#include "core/common/safe_file.h"

#include "scan_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using scan_e2e::run_program;

constexpr int kInputError = 3;

struct HostileName {
    const char* what;
    std::string in_xml;   // as the XML files write it
    std::string raw;      // as the folder's name holds it
    std::string shown;    // as a message shows it
    std::string character;
};

const HostileName kNames[] = {
    {"separator", "semi;colon", "semi;colon", "semi;colon", "';'"},
    {"line break", "CR&#13;&#10;LF", "CR\r\nLF", "CR\u240D\u240ALF", "U+000D"},
    {"tab", "a&#9;tab", "a\ttab", "a\u2409tab", "U+0009"},
    {"C1 control", "next\u0085line", "next\u0085line", "next\uFFFDline", "U+0085"},
};

// Where the name is put, and what check and ede say of it there.
struct Place {
    const char* what;
    std::string (*check_line)(const std::string& shown); // the start of check's line
    bool in_ede_file;                                    // the EDE file carries it, so ede refuses
};

std::string variable_line(const std::string& shown)
{
    return "M_Bus.xml: node 1 \"Heat\" variable 1 \"" + shown + "\": ";
}

std::string node_line(const std::string& shown)
{
    return "M_Bus.xml: node 1 \"" + shown + "\": ";
}

const Place kPlaces[] = {
    {"variable", variable_line, true},
    {"node", node_line, true},
    {"device instance", [](const std::string&) { return std::string("ParGen.xml: BACnet_DEV_IDE: "); }, true},
    {"device name", [](const std::string&) { return std::string("ParGen.xml: BACnet_NAME_STA: "); }, false},
    {"configuration name", [](const std::string& shown) { return shown + ": configuration name: "; }, true},
};

class PublishedNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tessaril_names_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A configuration folder with `name` at `place`.
    fs::path project(const HostileName& name, const Place& place) const
    {
        const std::string what = place.what;
        const auto folder = dir_ / (what == "configuration name" ? name.raw : "plant");
        fs::create_directories(folder);
        const auto element = [&](const std::string& tag, const char* here, const char* plain) {
            return "<" + tag + ">" + (what == here ? name.in_xml : plain) + "</" + tag + ">";
        };
        EXPECT_TRUE(write_file_safely(folder / "ParGen.xml",
                                      "<Par_Gen><Meter_Baud>3</Meter_Baud><Meter_Par>2</Meter_Par>"
                                      "<Meter_Req_Delay>100</Meter_Req_Delay>"
                                          + element("BACnet_DEV_IDE", "device instance", "47808")
                                          + element("BACnet_NAME_STA", "device name", "Plant")
                                          + "</Par_Gen>"));
        EXPECT_TRUE(write_file_safely(
            folder / "M_Bus.xml",
            "<M-Bus_Network><Nodo Descrizione=\"" + (what == "node" ? name.in_xml : std::string("Heat"))
                + "\" ID_Primary=\"5\" Node_State=\"1\"><Variabile Enable=\"1\" Desc=\""
                + (what == "variable" ? name.in_xml : std::string("Energy"))
                + "\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>"));
        return folder;
    }

    fs::path dir_;
};

TEST_F(PublishedNames, CheckListsThemAndEdeRefusesThem)
{
    for (const auto& name : kNames)
        for (const auto& place : kPlaces) {
            SCOPED_TRACE(std::string(name.what) + " in the " + place.what);
            const auto folder = project(name, place);
            const auto check = run_program("tessaril-cli", {"check", QString::fromStdString(folder.string())});
            EXPECT_EQ(check.exit_code, kInputError);
            // One line of the listing names the place and ends with the character.
            const auto start = place.check_line(name.shown);
            bool listed = false;
            for (const auto& line : check.out.split('\n'))
                listed = listed || (line.toStdString().starts_with(start) && line.toStdString().ends_with(name.character));
            EXPECT_TRUE(listed) << check.out.toStdString();

            for (const char* layout : {"2", "2.3"}) {
                SCOPED_TRACE(std::string("layout ") + layout);
                const auto out = dir_ / "out.csv";
                const auto ede = run_program("tessaril-cli", {"ede", QString::fromStdString(folder.string()),
                                                              QString::fromStdString(out.string()), "--layout", layout});
                if (!place.in_ede_file) {
                    EXPECT_EQ(ede.exit_code, 0) << ede.err.toStdString();
                    fs::remove(out);
                    continue;
                }
                EXPECT_EQ(ede.exit_code, kInputError);
                const auto message = ede.err.toStdString();
                EXPECT_NE(message.find("\"" + name.shown + "\""), std::string::npos) << message;
                EXPECT_NE(message.find("holds " + name.character), std::string::npos) << message;
                EXPECT_FALSE(fs::exists(out));
            }
            fs::remove_all(folder);
        }
}

} // namespace
} // namespace tessaril
