#pragma once
// The configurator's main window: starts the program (folders, settings,
// catalogue, remembered configuration, every other window), shows the active
// configuration, dispatches the step buttons, runs the version check and saves
// the settings when it closes.

#include "core/mbus_network/bdt_table.h"
#include "core/mbus_network/network_clipboard.h"
#include "io/shell/qt_translations.h"
#include "ui/common/elided_label.h"
#include "ui/device_update/device_recovery.h"
#include "ui/device_update/update_context.h"
#include "ui/shell/app_state.h"
#include "ui/common/language_window.h"
#include "ui/shell/shell_environment.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace tessaril {

class ClickableLabel;
class TFAbout;
class TFBACnet_BDT;
class TFBACnet_Eng_Unit;
class TFBootSer;
class TFBootTCP;
class TFCheckDevice;
class TFMeter_Bus;
class TFNewIDNode;
class TFNew_Project;
class TFOpenConf;
class TFParGen;
class TFReport;
class TFScanDecode;
class TFSoftOptions;
class TitlePanel;
class VersionQuery;

class TFTessarileFirmWare final : public QWidget, public CatalogueWindow {
    Q_OBJECT
public:
    // First version check after start, and the checks after it.
    static constexpr int kFirstCheckMs = 60000;
    static constexpr int kLaterChecksMs = 7200000;

    // Runs the whole start-up: the window is ready to show when this returns.
    explicit TFTessarileFirmWare(ShellEnvironment env, QWidget* parent = nullptr);
    ~TFTessarileFirmWare() override;

    const AppState& state() const { return state_; }

    // The one handler of every button of the window.
    void Btn_Click(QAbstractButton* sender);
    void Set_Lang() override;
    // Re-applies the texts of this window and of every other window.
    void Change_Language();
    // Writes the settings file; a failure is shown.
    void Save_Setting();
    void Create_New_Project();
    void Open_Project();
    // Step 5: asks where, and in which layout, to save the EDE file of the configuration and writes it.
    void BACnet_EDE_File();
    // Update Device: compiles the configuration and, when its images are written,
    // opens the update dialog its BACnet type needs.
    void Update_Device();
    // The periodic version check; its outcome arrives later.
    void Timer_UpdateTimer();

    TitlePanel* P_Title;
    QLabel* LL_Update;
    QPushButton* Btn_Info;
    QPushButton* Btn_Opz;
    QPushButton* Btn_Close;
    std::array<QLabel*, 5> L_Step;  // "Step 1" to "Step 5"
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    QPushButton* Btn_Prm_Gen;
    QPushButton* Btn_MBus;
    QPushButton* Btn_BACnet_BDT_Access;
    QPushButton* Btn_BACnet_EDE_File;
    QPushButton* Btn_CreateBin;
    QPushButton* Btn_CheckDevice; // reads the converter's BACnet objects against the configuration
    QPushButton* Btn_Report;      // the configuration as a document: preview, PDF, print
    ClickableLabel* L_Varnel;
    QFrame* B_Rule;
    QLabel* L_Begin;
    QFrame* P_Conf;
    QLabel* L_Name_Conf;
    ElidedLabel* L_Name_Conf_L2;  // the configuration's name, cut with "…" when too long
    QPushButton* Btn_ScanDecode;
    QTimer* Timer_Update;
    VersionQuery* HTTP1;

    // The other windows, created once after this one, in this order.
    TFNew_Project* FNew_Project = nullptr;
    TFOpenConf* FOpenConf = nullptr;
    TFAbout* FAbout = nullptr;
    TFBootTCP* FBootTCP = nullptr;
    TFParGen* FParGen = nullptr;
    TFMeter_Bus* FMeter_Bus = nullptr;
    TFNewIDNode* FNewIDNode = nullptr;
    TFBACnet_Eng_Unit* FBACnet_Eng_Unit = nullptr;
    TFBootSer* FBootSer = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    TFScanDecode* FScanDecode = nullptr;
    TFBACnet_BDT* FBACnet_BDT = nullptr;
    TFCheckDevice* FCheckDevice = nullptr;
    TFReport* FReport = nullptr;

    // The row clipboard of the tables: the texts of the last copied row.
    RowClipboard Row_Clipboard;
    // The network editor's variable and node clipboards, kept across configurations.
    NetworkClipboard Network_Clipboard;

protected:
    // Program end: the settings are saved.
    void closeEvent(QCloseEvent* event) override;

private:
    struct ButtonAction;
    static const ButtonAction kButtonActions[];

    void lay_out();
    void lay_out_steps();
    void lay_out_configuration_box();
    // Finds or makes the program folders; why they cannot be made, or nothing.
    [[nodiscard]] std::string find_program_folders();
    // The table of the window's fixed catalogue texts.
    void list_texts();
    // Loads the catalogue, and Qt's own texts, for `language`; returns the language in
    // effect (English when `language` has no file).
    std::string load_language(const std::string& language);
    void show_configuration();
    void create_windows();
    template <typename Window>
    Window* adopt(Window* window);
    void apply_timer();
    void on_version_checked(bool newer);
    void show_version_notice();
    void show_about();
    void show_options();
    void show_communication();
    void show_network();
    // Scan & Decode, after asking whether to go on when the network file exists.
    void show_scan_decode();
    void show_bdt();
    // Check Device; `address` is the converter an Ethernet update has just written to.
    void show_check_device(const std::optional<QString>& address = std::nullopt);
    void show_check_device_step();
    void show_report();
    UpdateContext update_context();
    // Reading the configuration out of a serial device: New Configuration's name
    // rules, then the recovery, which makes the configuration the active one.
    DeviceRecovery device_recovery();
    // Makes the configuration `name` the active one and shows it.
    void activate_configuration(const std::string& name);
    void close_program();
    void open_home_page();

    ShellEnvironment env_;
    Prompter& prompter_;
    AppState state_;
    QtTranslations qt_translations_;
    bool newer_version_ = false;
    std::vector<LanguageWindow*> windows_;
};

} // namespace tessaril
