// tessaril-cli on hostile project folders and input files: a link loop, a name
// longer than the system allows, a folder, /dev/zero, a FIFO or a dangling link
// where a file (or the project folder) is expected. Each used to abort, hang,
// read without end or compile with defaults; each must end with a message naming
// the file and the input exit code.

#include "scan_programs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using scan_e2e::run_program;

constexpr int kInputError = 3;

// What is put where a file or folder is expected, and the reason the message gives.
struct Hostile {
    const char* name;
    void (*make)(const fs::path& at);
    std::string file_reason;   // when a file is expected
    std::string folder_reason; // when the project folder is expected
};

const Hostile kHostile[] = {
    {"LinkLoop", [](const fs::path& at) { fs::create_symlink(at.filename(), at); },
     std::strerror(ELOOP), std::strerror(ELOOP)},
    {"NameTooLong", [](const fs::path& at) { fs::create_symlink(std::string(300, 'n'), at); },
     std::strerror(ENAMETOOLONG), std::strerror(ENAMETOOLONG)},
    {"Folder", [](const fs::path& at) { fs::create_directory(at); }, "it is a folder", ""},
    {"DevZero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "it is a device",
     "it is not a folder"},
    {"Fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "it is a FIFO",
     "it is not a folder"},
    {"DanglingLink", [](const fs::path& at) { fs::create_symlink("absent", at); },
     "symbolic link to a file that does not exist", std::strerror(ENOENT)},
};

// A command, the name it reads that is made hostile, and its arguments for a
// project folder and that name's path.
struct Command {
    const char* name;
    const char* hostile; // inside the project folder; empty: the project folder itself
    QStringList (*arguments)(const QString& project, const QString& hostile);
};

QStringList on_project(const char* command, const QString& project)
{
    return {command, project};
}

const Command kCommands[] = {
    {"check", "ParGen.xml", [](const QString& p, const QString&) { return on_project("check", p); }},
    {"check", "M_Bus.xml", [](const QString& p, const QString&) { return on_project("check", p); }},
    {"check", "BACnet_BDT.xml", [](const QString& p, const QString&) { return on_project("check", p); }},
    {"check", "", [](const QString&, const QString& h) { return on_project("check", h); }},
    {"compile", "ParGen.xml", [](const QString& p, const QString&) { return on_project("compile", p); }},
    {"compile", "M_Bus.xml", [](const QString& p, const QString&) { return on_project("compile", p); }},
    {"compile", "BACnet_BDT.xml",
     [](const QString& p, const QString&) { return on_project("compile", p); }},
    {"compile", "", [](const QString&, const QString& h) { return on_project("compile", h); }},
    {"ede", "ParGen.xml", [](const QString& p, const QString&) { return QStringList{"ede", p, "-"}; }},
    {"ede", "M_Bus.xml", [](const QString& p, const QString&) { return QStringList{"ede", p, "-"}; }},
    {"ede", "", [](const QString&, const QString& h) { return QStringList{"ede", h, "-"}; }},
    {"decode", "frames.txt", [](const QString&, const QString& h) { return QStringList{"decode", h}; }},
    {"inspect", "bank3.bin", [](const QString&, const QString& h) { return QStringList{"inspect", h}; }},
    // The file to append to is looked at before the scan starts: no converter is needed.
    {"scan_append", "M_Bus.xml",
     [](const QString&, const QString& h) {
         return QStringList{"scan", "--ip", "127.0.0.1", "--save", h, "--append"};
     }},
};

struct Case {
    const Command* command;
    const Hostile* hostile;
};

std::string case_name(const Case& c)
{
    std::string file = *c.command->hostile ? c.command->hostile : "ProjectFolder";
    std::erase_if(file, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
    return std::string(c.command->name) + "_" + file + "_" + c.hostile->name;
}

void PrintTo(const Case& c, std::ostream* out) { *out << case_name(c); }

std::vector<Case> all_cases()
{
    std::vector<Case> cases;
    for (const auto& command : kCommands)
        for (const auto& hostile : kHostile)
            // A folder is what a project folder should be.
            if (*command.hostile || !hostile.folder_reason.empty())
                cases.push_back({&command, &hostile});
    return cases;
}

class HostileInput : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path()
               / ("tessaril_hostile_" + std::to_string(::getpid()) + "_" + case_name(GetParam()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        project_ = dir_ / "building";
        fs::copy(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building", project_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path project_;
};

TEST_P(HostileInput, EndsWithAMessageAndTheInputExitCode)
{
    const auto& [command, hostile] = GetParam();
    const bool in_project = *command->hostile;
    const auto at = in_project ? project_ / command->hostile : dir_ / "project";
    fs::remove(at);
    hostile->make(at);

    const auto run = run_program("tessaril-cli",
                                 command->arguments(QString::fromStdString(project_.string()),
                                                    QString::fromStdString(at.string())),
                                 {}, 30000);
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, kInputError);
    // check lists problems on standard output, every other message goes to standard error.
    const auto message = (run.out + run.err).toStdString();
    EXPECT_NE(message.find(at.filename().string()), std::string::npos) << message;
    EXPECT_NE(message.find(in_project ? hostile->file_reason : hostile->folder_reason), std::string::npos)
        << message;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, testing::ValuesIn(all_cases()),
                         [](const auto& info) { return case_name(info.param); });

} // namespace
} // namespace tessaril
