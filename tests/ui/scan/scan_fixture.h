#pragma once
// Scan & Decode on a configuration folder of its own, with a scripted prompter,
// scanning tessaril-sim gateway on a loopback address at the scan tests' pace.

#include "../../e2e/scan_programs.h"

#include "core/common/safe_file.h"
#include "core/comm_settings/pargen_file.h"
#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"
#include "core/shell/project_folders.h"
#include "io/scan/mbus_scan_decode.h"
#include "scripted_prompter.h"
#include "ui/scan/scan_result_tree.h"
#include "ui/scan/tfscandecode.h"
#include "widget_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tessaril::test {

namespace fs = std::filesystem;

inline const fs::path kMetersDir = fs::path(TESSARIL_SOURCE_DIR) / "examples" / "meters";
using scan_e2e::kLineTimeScale;
using scan_e2e::kWorkerTimeScale;

// A socket that takes the scan's datagrams and answers none.
class SilentConverter {
public:
    explicit SilentConverter(const QString& address)
    {
        EXPECT_TRUE(socket_.bind(QHostAddress(address), 0));
    }
    quint16 port() const { return socket_.localPort(); }

private:
    QUdpSocket socket_;
};

class ScanWindowFixture : public testing::Test {
protected:
    ScanWindowFixture()
        : folder_(fs::path(temp_.path().toStdString()) / "Plant"), files_(Set_Files(folder_))
    {
        fs::create_directories(folder_);
        window_ = std::make_unique<TFScanDecode>(catalogue_, files_, "DU52310", prompter_);
        window_->FileName_MBus = files_.File_MBus;
        window_->TR_ScanDecode->Set_Time_Scale(kWorkerTimeScale);
    }

    TFScanDecode& window() { return *window_; }
    const ProjectFiles& files() const { return files_; }
    fs::path folder() const { return folder_; }

    void use_language(const char* language)
    {
        if (std::string_view(language) == "English")
            return;
        ASSERT_TRUE(apply_language_file(catalogue_, fs::path(TESSARIL_SOURCE_DIR) / "apps"
                                                        / "tessaril" / "LANGUAGE"
                                                        / (std::string(language) + ".lng")));
        window_->Set_Lang();
    }

    // Opens the window as the main window does, without blocking.
    void open()
    {
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // tessaril-sim gateway on `address` with the meters of `meters` (a file of
    // kMetersDir, or a path); the window's address octets and the worker's port
    // then lead to it.
    void start_simulator(const QString& address, const fs::path& meters)
    {
        const quint16 port = scan_e2e::free_udp_port(address);
        simulator_ = std::make_unique<scan_e2e::Simulator>(
            address, port, meters.is_absolute() ? meters : kMetersDir / meters,
            QStringList{"--line-time", "--time-scale", QString::number(kLineTimeScale)});
        aim_at(address, port);
    }

    // Points the address octets and the worker at `address`:`port`.
    void aim_at(const QString& address, quint16 port)
    {
        const QStringList octets = address.split('.');
        window_->ensure_built();
        window_->E_IP1->setText(octets.value(0));
        window_->E_IP2->setText(octets.value(1));
        window_->E_IP3->setText(octets.value(2));
        window_->E_IP4->setText(octets.value(3));
        window_->TR_ScanDecode->Set_Converter_Port(port);
    }

    scan_e2e::Simulator& simulator() { return *simulator_; }

    // Chooses the kind of scan and starts it with the Start Scan button.
    void start_scan(int scan_by)
    {
        window_->CB_ScanBy->setCurrentIndex(scan_by);
        click(window_->Btn_StartScan);
    }

    // Waits for the window to come to `view` (a scan's end), at most `ms`.
    [[nodiscard]] bool reaches(int view, int ms = 120000)
    {
        return QTest::qWaitFor([&] { return window_->view() == view; }, ms);
    }

    // How often the simulator has said that analyzer mode went `state`.
    qsizetype analyzer_changes(const char* state)
    {
        return simulator_->output().count(QByteArray("analyzer mode ") + state);
    }

    QString text(int message) const { return QString::fromStdString(catalogue_.text(message)); }

    // The texts of the progress list, in order.
    QStringList progress_lines() const
    {
        QStringList lines;
        for (int i = 0; i < window_->LB_AvailableDevice->count(); ++i)
            lines << window_->LB_AvailableDevice->item(i)->text();
        return lines;
    }

    Catalogue catalogue_;
    ScriptedPrompter prompter_;

private:
    QTemporaryDir temp_;
    fs::path folder_;
    ProjectFiles files_;
    std::unique_ptr<scan_e2e::Simulator> simulator_;
    std::unique_ptr<TFScanDecode> window_;
};

} // namespace tessaril::test
