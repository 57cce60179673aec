#pragma once
// Scan & Decode: scans the converter's wired M-Bus line through the scan worker,
// shows its progress address by address, shows what the meters answered as a tree
// whose meters and records can be checked off, and saves the checked ones as the
// configuration's M-Bus network. The window has three views: the scan options,
// the progress of a scan, and its results.

#include "core/scan/scan_options.h"
#include "core/scan/scan_report.h"
#include "core/scan/slave_mbus.h"
#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"
#include "ui/common/window_texts.h"

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace tessaril {

class Catalogue;
class Prompter;
class ScanResultTree;
class TMBusScanDecode;
class TitlePanel;
struct ProjectFiles;

class TFScanDecode final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 922;
    static constexpr int kClientHeight = 523;

    // The views of the window (Form_Style).
    enum View { Settings = 1, Scanning = 2, Results = 3 };

    // `files` are the active configuration's files; ParGen.xml is read at each
    // showing for the converter's address.
    TFScanDecode(const Catalogue& catalogue, const ProjectFiles& files,
                 std::string_view software_code, Prompter& prompter, QWidget* parent = nullptr);
    ~TFScanDecode() override;

    void Set_Lang() override;

    // Shows one of the three views.
    void Form_Style(int view);
    [[nodiscard]] int view() const { return view_; }

    // The buttons.
    void StartScan();
    void StopScan();
    void AbortScan();
    void NewScan();
    // Save Conf.: writes the checked meters and records to FileName_MBus.
    void Select_SaveXML();

    // Adds the line of a progress notice of the running scan to the progress list.
    void Show_Progress(NoticeKind kind, quint32 number, bool found, ScanKind scan_kind);
    // Shows on the scanning view the address asked, how many of all are done and
    // the time left at the pace so far.
    void Show_Count(const ScanProgress& progress);
    // Fills the result tree and the slave count from the last scan's meters.
    void Show_Slave_in_Tree();
    // Forgets the meters of the last scan, in the worker and in the tree.
    void Cancel_Device_List();

    // The options as the controls hold them.
    [[nodiscard]] ScanOptionsInput options_input() const;
    // The meters of the last scan with the check states of the tree.
    [[nodiscard]] WiredSlaveList checked_slaves() const;

    // Given by the main window before each showing.
    std::filesystem::path FileName_MBus;

    // The scan worker; it lives as long as the window.
    TMBusScanDecode* TR_ScanDecode;

    TitlePanel* P_Title = nullptr;
    QStackedWidget* P_Views = nullptr; // the settings, or P_TreeView
    QWidget* P_Settings = nullptr;
    QLabel* L_ScanBy = nullptr;
    QComboBox* CB_ScanBy = nullptr;
    QLabel* L_HardwareType = nullptr;
    QComboBox* CB_HardwareType = nullptr;
    QLabel* L_IP = nullptr;
    QLineEdit* E_IP1 = nullptr;
    QLineEdit* E_IP2 = nullptr;
    QLineEdit* E_IP3 = nullptr;
    QLineEdit* E_IP4 = nullptr;
    QLabel* L_MBus_ParGen = nullptr;
    QLabel* L_MBus_Baud = nullptr;
    QComboBox* CB_MBus_Baud = nullptr;
    QLabel* L_MBus_Parity = nullptr;
    QComboBox* CB_MBus_Parity = nullptr;
    QLabel* L_Option_Scan = nullptr;
    QCheckBox* CB_Opt_App_Reset = nullptr;
    QLineEdit* E_Opt_App_Reset_Byte = nullptr;
    QCheckBox* CB_Opt_SND_NKE = nullptr;
    QLabel* L_Opt_Cut_After = nullptr;
    QLineEdit* E_Opt_Cut_After = nullptr;
    QCheckBox* CB_Opt_Use_Fix_C_Field = nullptr;
    QComboBox* CB_Opt_Use_Fix_C_Field_Value = nullptr;
    QCheckBox* CB_Opt_Check_BCD_to_Int = nullptr;
    QCheckBox* CB_Opt_Enable_Remote_Scan = nullptr;

    QWidget* P_TreeView = nullptr;
    QLabel* L_ScanProgress = nullptr;
    QLabel* L_Num_Slave = nullptr;
    QLabel* L_ScanCount = nullptr; // the address asked, the count done of all, the time left
    QLabel* L_AvailableDevice = nullptr;
    QListWidget* LB_AvailableDevice = nullptr;
    ScanResultTree* VST = nullptr;

    QWidget* P_Button = nullptr;
    QPushButton* Btn_StartScan = nullptr;
    QPushButton* Btn_StopScan = nullptr;
    QPushButton* Btn_AbortScan = nullptr;
    QPushButton* Btn_NewScan = nullptr;
    QPushButton* Btn_SaveConf = nullptr;

    // Closing during a scan aborts it; the worker switches analyzer mode off in
    // the background.
    void done(int result) override;

protected:
    void build() override;
    // FormShow: the converter's address from ParGen.xml, then the settings view.
    void showEvent(QShowEvent* event) override;
    // The full stop in the address octets and the reset sub-code.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void make_settings();
    // The four octets of the converter's address with the full stops between them.
    QWidget* make_ip_row();
    void make_progress_panel();
    void make_buttons();
    void lay_out();
    void connect_worker();
    QLabel* label(const char* name, int message);
    QCheckBox* check_box(const char* name, int message);
    QComboBox* list(const char* name);
    QLineEdit* edit(const char* name, int width);
    QPushButton* button(const char* name, int message);

    // Puts the converter's address of ParGen.xml into the octets.
    void read_converter_address();
    void KeyPress(QLineEdit* edit);
    void scan_failed(const QString& reason);
    // What the end of a scan shows: message 1329 and the settings, or the results.
    void scan_ended(ScanResult result);

    const ProjectFiles& files_;
    QString software_code_;
    Prompter& prompter_;
    int view_ = Settings;
    // A scan started by this showing of the window runs; its notices are shown.
    bool scanning_ = false;
    // Scans left running by closing the window whose end has not come yet: their
    // notices and their end are for no one.
    int abandoned_ = 0;
    QString failure_;            // why a request of the running scan could not be sent
    QElapsedTimer counting_;     // since the running scan asked its first address
    ScanSettings scan_settings_; // the settings of the last scan started
};

} // namespace tessaril
