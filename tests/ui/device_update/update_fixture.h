#pragma once
// The two update dialogs on a program folder of their own: the firmware folder,
// a configuration, the updaters' folder, a pinger that answers as the test says
// and a scripted prompter. Helpers drive the controls as a user does and set up
// the stand-in updater, which records the job file and the arguments it got.

#include "core/common/safe_file.h"
#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"
#include "core/shell/program_folders.h"
#include "core/shell/program_settings.h"
#include "io/common/qt_text.h"
#include "io/device_update/pinger.h"
#include "scripted_prompter.h"
#include "ui/device_update/device_read_page.h"
#include "ui/device_update/tfbootser.h"
#include "ui/device_update/tfboottcp.h"
#include "ui/device_update/updater_run_page.h"
#include "widget_input.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

namespace tessaril::test {

namespace fs = std::filesystem;

// How long a test waits for a started program to end.
constexpr int kProgramEndMs = 30000;

// A converter that answers every echo in the same way, and the hosts it was sent.
class ScriptedPinger final : public Pinger {
public:
    ScriptedPinger(const EchoOutcome& answer, QStringList& hosts) : answer_(answer), hosts_(hosts) {}

    void echo(const QString& host, const QByteArray&, std::chrono::milliseconds) override
    {
        hosts_ << host;
        answer_later(answer_);
    }

private:
    const EchoOutcome& answer_;
    QStringList& hosts_;
};

// The stand-in updater built with the tests.
inline fs::path stand_in_updater()
{
    return fs::path(TESSARIL_BINARY_DIR) / "stand-ins" / "Ethernet_Update";
}

// The stand-in updater placed in `folder` as the updater `name`. It records the
// job file it is started with in `record`, its arguments in `record` + ".args",
// and ends at once.
inline void install_stand_in(const fs::path& folder, const char* name, const fs::path& record)
{
    fs::create_symlink(stand_in_updater(), folder / name);
    qputenv("ETHERNET_UPDATE_RECORD", to_qstring(record).toLocal8Bit());
    qunsetenv("ETHERNET_UPDATE_HOLD");
}

// A program built into the build tree's bin folder.
inline fs::path built_program(const char* name)
{
    return fs::path(TESSARIL_BINARY_DIR) / "bin" / name;
}

// The four octet texts of the Ethernet dialog.
inline QStringList octets(const TFBootTCP& dialog)
{
    QStringList texts;
    for (const QLineEdit* edit : dialog.E_IP)
        texts << edit->text();
    return texts;
}

// The file's bytes, or an empty text when it cannot be read.
inline std::string bytes_of(const fs::path& file)
{
    return read_whole_file(file).value_or("");
}

// The job file `fixture`, written by hand from the tables of the job file for
// the folders /opt/tessaril/MASTER and /opt/tessaril/PROJECTS/Plant, for the
// folders `Dir_Master` and `project` instead.
inline std::string expected_job(const char* fixture, const fs::path& Dir_Master, const fs::path& project)
{
    std::string job = bytes_of(fs::path(TESSARIL_SOURCE_DIR) / "tests/core/device_update/data" / fixture);
    EXPECT_FALSE(job.empty()) << fixture;
    const std::pair<std::string, std::string> folders[] = {
        {"/opt/tessaril/MASTER", Dir_Master.string()},
        {"/opt/tessaril/PROJECTS/Plant", project.string()},
    };
    for (const auto& [from, to] : folders)
        for (auto at = job.find(from); at != std::string::npos; at = job.find(from, at + to.size()))
            job.replace(at, from.size(), to);
    return job;
}

// The example building's communication settings with the BACnet type `type`
// (a position in the list of types), written as `folder`'s ParGen.xml.
inline void write_building_settings(const fs::path& folder, int type)
{
    auto settings = bytes_of(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building" / "ParGen.xml");
    const std::string ip = "<BACnet_Type>0</BACnet_Type>";
    const auto at = settings.find(ip);
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, ip.size(), "<BACnet_Type>" + std::to_string(type) + "</BACnet_Type>");
    ASSERT_TRUE(write_file_safely(folder / "ParGen.xml", settings));
}

// A pseudo-terminal, as a virtual serial port is: its master end is held open
// while the test runs; path() is its terminal end.
class PseudoTerminal {
public:
    PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = QString::fromLocal8Bit(::ptsname(master_));
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const QString& path() const { return path_; }

private:
    int master_;
    QString path_;
};

class UpdateFixture : public testing::Test {
protected:
    // Times of the ping test short enough for a test.
    static constexpr PingLimits kQuickPing{std::chrono::milliseconds(20), std::chrono::milliseconds(200), 2};

    UpdateFixture()
        : folders_(program_folders_in(to_path(temp_.path()) / "program")),
          project_(folders_.Dir_Projects / "Plant"),
          tcp_(std::make_unique<TFBootTCP>(context(), settings_,
                                           [this] { return std::make_unique<ScriptedPinger>(echo_answer, echoed); },
                                           kQuickPing)),
          ser_(std::make_unique<TFBootSer>(context(), [this] { return ports; }, unused_recovery()))
    {
        fs::create_directories(folders_.Dir_Master);
        fs::create_directories(project_ / "bin");
    }

    TFBootTCP& tcp() { return *tcp_; }
    TFBootSer& ser() { return *ser_; }
    const ProgramFolders& folders() const { return folders_; }
    const fs::path& project() const { return project_; }
    // Where the stand-in updater records the job file it was started with, and
    // (with ".args" added) its arguments.
    fs::path record() const { return to_path(temp_.path()) / "record.xml"; }

    // The stand-in updater placed where the dialogs look for the updater `name`.
    void install_updater(const char* name) { install_stand_in(folders_.Dir_Program, name, record()); }

    // The arguments the stand-in updater was started with.
    QStringList recorded_arguments() const
    {
        return qt_text(bytes_of(fs::path(record()) += ".args")).split('\n', Qt::SkipEmptyParts);
    }

    // Both dialogs in `language`, from the language file delivered with the program.
    void use_language(const char* language)
    {
        ASSERT_TRUE(apply_language_file(catalogue_, fs::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril"
                                                        / "LANGUAGE" / (std::string(language) + ".lng")));
        tcp_->Set_Lang();
        ser_->Set_Lang();
    }

    // Shows `dialog` as Update Device does, without blocking.
    static void open(QDialog& dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Types `port` into the serial dialog's port box, as a person replaces its text.
    void type_port(const QString& port)
    {
        QLineEdit* edit = ser().CB_Com->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, port);
    }

    // Pings a converter that answers and goes on to the options page.
    void reach_tcp_options()
    {
        open(tcp());
        click(tcp().Btn_Ping);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tcp().Btn_Ping->isEnabled(); }));
        ASSERT_TRUE(tcp().device_found());
        click(tcp().Btn_Next);
        ASSERT_EQ(tcp().Pages->currentWidget(), tcp().P_Options);
    }

    // Waits until the updater a dialog started has ended.
    static void wait_for_updater(const UpdateDialog& dialog)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.P_Running->running(); }, kProgramEndMs));
    }

    ScriptedPrompter prompter;
    ProgramSettings settings_;
    EchoOutcome echo_answer{24};  // every echo answered with 24 bytes
    QStringList echoed;           // the hosts echoed, in order
    QStringList ports{"ttyS3", "ttyUSB0"};

private:
    // The tests of the dialog alone take any name and never get as far as a recovery.
    static DeviceRecovery unused_recovery()
    {
        return {[](const std::string&) { return true; },
                [](const std::string& name, const std::vector<compiler::BankImage>&) {
                    ADD_FAILURE() << "a configuration was recovered as " << name;
                    return false;
                }};
    }

    UpdateContext context()
    {
        return {catalogue_, folders_, project_, folders_.Dir_Program, "DU52310", prompter};
    }

    QTemporaryDir temp_;
    Catalogue catalogue_;
    ProgramFolders folders_;
    fs::path project_;
    std::unique_ptr<TFBootTCP> tcp_;
    std::unique_ptr<TFBootSer> ser_;
};

} // namespace tessaril::test
