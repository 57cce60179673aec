#pragma once
// Check Device: reads the converter's BACnet objects over BACnet/IP through the
// device check worker and shows, object by object, what matches the active
// configuration, what is missing, extra or different, with the live present
// values; the report can be saved as a CSV file. An MS/TP converter is reached
// only through a BACnet/IP router, whose address the user gives.

#include "core/bacnet/device_comparison.h"
#include "core/bacnet/device_check_engine.h"
#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tessaril {

class Catalogue;
class CheckReportModel;
class DeviceCheckWorker;
class Prompter;
class TitlePanel;

class TFCheckDevice final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1200;
    static constexpr int kClientHeight = 560;

    // `Path_Project` is the active configuration, read at each showing and each Start.
    TFCheckDevice(const Catalogue& catalogue, const std::filesystem::path& Path_Project,
                  std::string_view software_code, Prompter& prompter, QWidget* parent = nullptr);
    ~TFCheckDevice() override;

    void Set_Lang() override;

    // The next showing starts from this converter address (the one an Ethernet
    // update has just written to) instead of the one of ParGen.xml.
    void Set_Address(const QString& address);

    // The buttons.
    void StartCheck();
    void StopCheck();
    void SaveReport();

    // A check started by this window runs.
    [[nodiscard]] bool checking() const { return checking_; }
    // How long each request waits for its reply, and how often it is sent.
    bacnet::CheckTiming Timing;
    // The table's rows.
    CheckReportModel* Report = nullptr;
    // The worker; it lives as long as the window.
    DeviceCheckWorker* TR_Check;

    TitlePanel* P_Title = nullptr;
    QLabel* L_Address = nullptr;
    QLineEdit* E_Address = nullptr;
    QLabel* L_Port = nullptr;
    QLineEdit* E_Port = nullptr;
    QLabel* L_Router = nullptr;
    QLabel* L_Device = nullptr;
    QLabel* L_Summary = nullptr;
    QLabel* L_Progress = nullptr;
    QProgressBar* PB_Check = nullptr;
    QTableView* TV_Objects = nullptr;
    QPushButton* Btn_Start = nullptr;
    QPushButton* Btn_Stop = nullptr;
    QPushButton* Btn_SaveReport = nullptr;

    // Closing during a check stops it.
    void done(int result) override;

protected:
    void build() override;
    // FormShow: the converter's address from ParGen.xml and an empty table.
    void showEvent(QShowEvent* event) override;

private:
    void make_address_row();
    void make_report_area();
    void make_buttons();
    QLabel* label(const char* name, int message = -1);
    QPushButton* button(const char* name, int message);
    void show_progress(const bacnet::CheckProgress& progress);
    void check_finished(const bacnet::CheckOutcome& outcome);
    void show_buttons();
    void show_report_lines();
    const std::filesystem::path& Path_Project_;
    QString software_code_;
    Prompter& prompter_;
    std::optional<bacnet::ExpectedDevice> expected_; // of the check running or last run
    std::optional<QString> given_address_;
    bacnet::CheckProgress progress_;
    bool checking_ = false;
    bool stopped_ = false;
};

} // namespace tessaril
