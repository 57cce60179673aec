/*
 * Starts the configurator, dispatches its buttons, switches languages, saves the settings and runs
 * the periodic version check. The constructor lays out the controls, finds the folders, reads the
 * settings, loads the catalogue, activates the remembered configuration and then creates every
 * other window, so those windows start from filled-in state. Btn_Click looks the sender up in
 * kButtonActions and refuses configuration steps while none is active. A language change reloads
 * the catalogue and re-applies texts here and in every window recorded by adopt. Timer_Update
 * starts HTTP1, and on_version_checked shows the notice and rearms the timer through apply_timer.
 */
#include "ui/shell/tftessarilfirmware.h"

#include "core/bacnet/check_messages.h"
#include "core/common/safe_file.h"
#include "core/compiler/bank_compiler.h"
#include "core/device_update/update_route.h"
#include "core/report/report_messages.h"
#include "core/shell/language_file.h"
#include "core/shell/maker_web.h"
#include "core/shell/shell_messages.h"
#include "io/shell/version_query.h"
#include "ui/bacnet/tfcheckdevice.h"
#include "ui/comm_settings/tfpargen.h"
#include "ui/common/elided_label.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"
#include "ui/device_update/tfbootser.h"
#include "ui/device_update/tfboottcp.h"
#include "ui/mbus_network/ede_export_step.h"
#include "ui/mbus_network/tfbacnet_bdt.h"
#include "ui/mbus_network/tfbacnet_eng_unit.h"
#include "ui/mbus_network/tfmeter_bus.h"
#include "ui/mbus_network/tfnewidnode.h"
#include "ui/report/tfreport.h"
#include "ui/scan/tfscandecode.h"
#include "ui/shell/link_text.h"
#include "ui/shell/recover_from_images.h"
#include "ui/shell/tfabout.h"
#include "ui/shell/tfnew_project.h"
#include "ui/shell/tfopenconf.h"
#include "ui/shell/tfsoftoptions.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tessaril {

// One row per button of the window, tested in this order. A step that needs a
// configuration answers message 18 without one.
struct TFTessarileFirmWare::ButtonAction {
    // Member pointer to the button field, read as this->*button when a click arrives, so each row
    // matches the object lay_out created.
    QPushButton* TFTessarileFirmWare::*button;
    // When true and no configuration is active, Btn_Click shows kMsgMainProjectNotValid and never
    // calls run.
    bool needs_configuration;
    void (TFTessarileFirmWare::*run)();
};

// Btn_Click takes the first row whose button matches, and each button appears once; a button
// missing from this table does nothing when clicked.
const TFTessarileFirmWare::ButtonAction TFTessarileFirmWare::kButtonActions[] = {
    {&TFTessarileFirmWare::Btn_New, false, &TFTessarileFirmWare::Create_New_Project},
    {&TFTessarileFirmWare::Btn_Open, false, &TFTessarileFirmWare::Open_Project},
    {&TFTessarileFirmWare::Btn_Close, false, &TFTessarileFirmWare::close_program},
    {&TFTessarileFirmWare::Btn_Info, false, &TFTessarileFirmWare::show_about},
    {&TFTessarileFirmWare::Btn_Opz, false, &TFTessarileFirmWare::show_options},
    {&TFTessarileFirmWare::Btn_Prm_Gen, true, &TFTessarileFirmWare::show_communication},
    {&TFTessarileFirmWare::Btn_MBus, true, &TFTessarileFirmWare::show_network},
    {&TFTessarileFirmWare::Btn_BACnet_EDE_File, true, &TFTessarileFirmWare::BACnet_EDE_File},
    {&TFTessarileFirmWare::Btn_ScanDecode, true, &TFTessarileFirmWare::show_scan_decode},
    {&TFTessarileFirmWare::Btn_BACnet_BDT_Access, true, &TFTessarileFirmWare::show_bdt},
    {&TFTessarileFirmWare::Btn_CreateBin, true, &TFTessarileFirmWare::Update_Device},
    {&TFTessarileFirmWare::Btn_CheckDevice, true, &TFTessarileFirmWare::show_check_device_step},
    {&TFTessarileFirmWare::Btn_Report, true, &TFTessarileFirmWare::show_report},
};

TFTessarileFirmWare::TFTessarileFirmWare(ShellEnvironment env, QWidget* parent)
    : QWidget(parent), CatalogueWindow(state_.catalogue), env_(std::move(env)), prompter_(*env_.prompter)
{
    setObjectName("FTessarileFirmWare");
    // Must come first: the geometry below, P_Title and Timer_Update in apply_timer all exist only
    // after lay_out.
    lay_out();
    // Centres the fixed 694 by 484 window; on a 1920 by 1040 screen at the origin the centres are
    // (959,519) and (346,241), so it moves to (613,278). Without a primary screen it stays where
    // it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The failure text is kept until the catalogue is loaded; the settings are then read from
    // whichever folders were set, even the fallback ones.
    const std::string folders_failure = find_program_folders();
    state_.settings = read_program_settings(settings_file(state_.folders.Dir_Program));
    apply_timer();
    setWindowTitle(qt_text(kMakerWebDomain) + " - Tessaril DU52310 - M-Bus / BACnet ");
    P_Title->set_code(qt_text(state_.Software_Code));
    P_Title->set_subtitle(qt_text(kSoftwareDescription));
    // Stores the language actually in effect, so a language without a file is replaced by the
    // fallback in the saved settings.
    state_.settings.Language_Name = load_language(state_.settings.Language_Name);
    // Told once the catalogue is loaded, so that it reads in the user's language.
    if (!folders_failure.empty())
        prompter_.error(text(kMsgMainFoldersNotCreated) + qt_text(folders_failure));
    // A remembered configuration whose folder is gone is not active, but its name
    // stays remembered and is written back unchanged.
    const std::string remembered = state_.settings.Name_Project;
    state_.activate(remembered, remembered_project(state_.folders.Dir_Projects, remembered));
    // Runs after activate so the configuration box and the version notice start out right.
    Set_Lang();
    // Last, because every window is handed state_ and its folders, settings and catalogue, which
    // are complete only now.
    create_windows();
}

TFTessarileFirmWare::~TFTessarileFirmWare() = default;

// On success the folders are stored and an empty string returned; otherwise the folders next to
// the executable are used and the reason is returned for the caller to show.
std::string TFTessarileFirmWare::find_program_folders()
{
    auto folders =
        make_program_folders(env_.executable_dir, env_.app_data_dir, env_.shipped_data_dir);
    if (folders) {
        state_.folders = std::move(*folders);
        return {};
    }
    state_.folders = program_folders_in(env_.executable_dir);
    return std::move(folders.error());
}

// Qt's own translations follow load.language_name, which may differ from `language`; a load error
// is shown but the returned language is still used.
std::string TFTessarileFirmWare::load_language(const std::string& language)
{
    CatalogueLoad load = load_catalogue(state_.catalogue, state_.folders.languages(), language);
    qt_translations_.use_language(load.language_name);
    if (!load.error.empty())
        prompter_.error(qt_text(load.error));
    return std::move(load.language_name);
}

void TFTessarileFirmWare::create_windows()
{
    // Every window is made once, in this order, and keeps its state between
    // showings.
    FNew_Project = adopt(new TFNew_Project(state_, prompter_, this));
    // The lambda reads FBootSer only when it runs, not when it is made; FBootSer is assigned
    // further down in this method.
    FOpenConf = adopt(new TFOpenConf(
        state_, prompter_, [this](const std::string& name) { return FBootSer->read_configuration(name); }, this));
    FAbout = adopt(new TFAbout(state_.folders.Dir_Projects, [this] { open_home_page(); }, this));
    FBootTCP = adopt(new TFBootTCP(update_context(), state_.settings, env_.make_pinger, {}, this));
    FParGen = adopt(
        new TFParGen(state_.catalogue, state_.files, state_.Software_Code, prompter_, this));
    FMeter_Bus = adopt(new TFMeter_Bus(state_.catalogue, state_.files, Network_Clipboard,
                                       state_.Software_Code, prompter_, this));
    FNewIDNode = adopt(new TFNewIDNode(state_.catalogue, state_.Software_Code, prompter_, this));
    FBACnet_Eng_Unit = adopt(new TFBACnet_Eng_Unit(state_.catalogue, state_.Software_Code, this));
    // Needs both dialogs, which is why FNewIDNode and FBACnet_Eng_Unit are created just above.
    FMeter_Bus->Use_Dialogs(*FNewIDNode, *FBACnet_Eng_Unit);
    FBootSer = adopt(new TFBootSer(update_context(), env_.serial_ports, device_recovery(), this));
    FSoftOptions = adopt(new TFSoftOptions(
        state_, env_,
        [this](const std::string& language) {
            // The returned language is not used here; only the catalogue and the texts of all
            // windows change.
            load_language(language);
            Change_Language();
        },
        this));
    FScanDecode = adopt(
        new TFScanDecode(state_.catalogue, state_.files, state_.Software_Code, prompter_, this));
    FBACnet_BDT = adopt(new TFBACnet_BDT(state_.catalogue, state_.files, state_.settings,
                                         Row_Clipboard, state_.Software_Code, prompter_, this));
    FCheckDevice = adopt(
        new TFCheckDevice(state_.catalogue, state_.Path_Project, state_.Software_Code, prompter_, this));
    FReport = adopt(new TFReport(state_.catalogue, state_.Path_Project, state_.Software_Code, prompter_, this));
}

UpdateContext TFTessarileFirmWare::update_context()
{
    // The updaters lie beside the configurator, also when its data lies elsewhere.
    return {state_.catalogue, state_.folders, state_.Path_Project, env_.executable_dir,
            state_.Software_Code, prompter_};
}

DeviceRecovery TFTessarileFirmWare::device_recovery()
{
    // First callback: the name must pass New Configuration's rules before any reading starts.
    return {[this](const std::string& name) { return recovery_name_accepted(state_, prompter_, name); },
            [this](const std::string& name, const std::vector<compiler::BankImage>& images) {
                // On a failed recovery the previous configuration stays active and the box is
                // unchanged.
                if (!recover_read_images(state_, prompter_, name, images))
                    return false;
                activate_configuration(name);
                return true;
            }};
}

// Records the window for Change_Language; the push_back needs Window to convert to
// LanguageWindow*, and the pointer is returned unchanged so the caller keeps its exact type.
template <typename Window>
Window* TFTessarileFirmWare::adopt(Window* window)
{
    windows_.push_back(window);
    return window;
}

void TFTessarileFirmWare::list_texts()
{
    texts_.show(L_Begin, kMsgMainBegin);
    // Step labels take consecutive message numbers: step 0 gets kMsgMainStep1 and step 4 gets
    // kMsgMainStep1 + 4.
    for (int step = 0; step < static_cast<int>(L_Step.size()); ++step)
        texts_.show(L_Step[step], kMsgMainStep1 + step);
    texts_.hint(Btn_Info, kMsgMainInformation);
    texts_.hint(Btn_Opz, kMsgMainOptions);
    texts_.hint(Btn_Close, kMsgMainClose);
    texts_.show(Btn_New, kMsgMainNewConfiguration);
    texts_.show(Btn_Open, kMsgMainOpenConfiguration);
    texts_.show(Btn_CreateBin, kMsgMainUpdateDevice);
    texts_.show(Btn_Prm_Gen, kMsgMainSetCommunication);
    texts_.show(Btn_MBus, kMsgMainMBus);
    texts_.show(Btn_ScanDecode, kMsgMainScanDecode);
    texts_.show(Btn_BACnet_EDE_File, kMsgMainEdeFile);
    texts_.show(Btn_BACnet_BDT_Access, kMsgMainSetBdtAccess);
    texts_.show(Btn_CheckDevice, bacnet::kMsgCheckDevice);
    texts_.show(Btn_Report, report::kMsgReportEntry);
}

void TFTessarileFirmWare::Set_Lang()
{
    apply_texts();
    // The configuration box and the version notice follow the language too.
    show_configuration();
    show_version_notice();
}

void TFTessarileFirmWare::Change_Language()
{
    Set_Lang();
    // This window first, then each other window in the order create_windows made them.
    for (LanguageWindow* window : windows_)
        window->Set_Lang();
}

void TFTessarileFirmWare::show_configuration()
{
    if (state_.has_configuration()) {
        L_Name_Conf->setText(text(kMsgMainOpenedConfiguration));
        // set_full_text lets the ElidedLabel keep the full name and cut only what it displays.
        L_Name_Conf_L2->set_full_text(qt_text(state_.settings.Name_Project));
    } else {
        L_Name_Conf->setText(text(kMsgMainNoConfiguration));
        L_Name_Conf_L2->set_full_text(text(kMsgMainUseStep1));
    }
}

void TFTessarileFirmWare::Btn_Click(QAbstractButton* sender)
{
    for (const ButtonAction& action : kButtonActions) {
        if (this->*action.button != sender)
            continue;
        if (action.needs_configuration && !state_.has_configuration())
            prompter_.error(text(kMsgMainProjectNotValid));
        else
            (this->*action.run)();
        return;
    }
}

void TFTessarileFirmWare::Create_New_Project()
{
    // Only an accepted dialog refreshes the configuration box; a cancelled one changes nothing
    // here.
    if (FNew_Project->exec() == QDialog::Accepted)
        show_configuration();
}

void TFTessarileFirmWare::Open_Project()
{
    // The dialog's chosen name is read only after it was accepted.
    if (FOpenConf->exec() == QDialog::Accepted)
        activate_configuration(FOpenConf->Name_Conf);
}

void TFTessarileFirmWare::activate_configuration(const std::string& name)
{
    state_.activate(name, project_path(state_.folders.Dir_Projects, name));
    show_configuration();
}

void TFTessarileFirmWare::show_about()
{
    FAbout->exec();
}

void TFTessarileFirmWare::show_options()
{
    // A cancelled dialog leaves the settings file and the timer untouched.
    if (FSoftOptions->exec() != QDialog::Accepted)
        return;
    Save_Setting();
    // Starts or stops the periodic check at once when the internet or update switch was changed.
    apply_timer();
}

void TFTessarileFirmWare::show_communication()
{
    FParGen->exec();
}

void TFTessarileFirmWare::show_network()
{
    FMeter_Bus->exec();
}

void TFTessarileFirmWare::show_scan_decode()
{
    // Goes on over an existing network file only on a Yes; No is the default answer.
    if (name_exists(state_.files.File_MBus) && !prompter_.warning_yes_no(text(kMsgMainNetworkExists), Prompter::Answer::No))
        return;
    // The dialog is told the network file before each showing.
    FScanDecode->FileName_MBus = state_.files.File_MBus;
    FScanDecode->exec();
}

void TFTessarileFirmWare::BACnet_EDE_File()
{
    // The layout chosen in the save dialog is offered again next time, also after a restart.
    bool& standard = state_.settings.EDE_Standard_Layout;
    const auto chosen =
        tessaril::BACnet_EDE_File(state_.catalogue, prompter_, state_.Path_Project, state_.settings.Name_Project,
                                  standard ? EdeLayout::Standard : EdeLayout::Product);
    // A cancelled save dialog leaves the remembered layout as it was; the choice reaches the
    // settings file at the next Save_Setting.
    if (chosen)
        standard = *chosen == EdeLayout::Standard;
}

void TFTessarileFirmWare::Update_Device()
{
    const auto compiled = compiler::compile_configuration(state_.Path_Project);
    // Each compiler message is shown on its own, prefixed with kMsgMainNotCompiled.
    for (const std::string& message : compiled.messages)
        prompter_.error(text(kMsgMainNotCompiled) + qt_text(message));
    // Images left from an earlier compile must never reach the device.
    if (!compiled.images_written())
        return;
    // The BACnet type in the communication file decides the route; every route except Ethernet
    // goes through the serial dialog.
    if (update_route(Get_Type_BACnet(state_.files.File_ParGen)) != UpdateRoute::Ethernet) {
        FBootSer->exec();
        return;
    }
    FBootTCP->exec();
    // The Ethernet dialog offers to check the converter once the updater has run.
    if (const auto address = FBootTCP->take_check_request())
        show_check_device(*address);
}

void TFTessarileFirmWare::show_check_device_step()
{
    show_check_device();
}

void TFTessarileFirmWare::show_check_device(const std::optional<QString>& address)
{
    // Without an address the dialog keeps whatever address it last had.
    if (address)
        FCheckDevice->Set_Address(*address);
    FCheckDevice->exec();
}

void TFTessarileFirmWare::show_report()
{
    FReport->exec();
}

void TFTessarileFirmWare::show_bdt()
{
    FBACnet_BDT->exec();
}

void TFTessarileFirmWare::close_program()
{
    close();
}

void TFTessarileFirmWare::open_home_page()
{
    env_.open_url(QUrl(qt_text(home_page_url(env_.web_base.toStdString(), state_.Software_Code))));
}

void TFTessarileFirmWare::Save_Setting()
{
    const auto written =
        write_program_settings(settings_file(state_.folders.Dir_Program), state_.settings);
    if (!written)
        prompter_.error(text(kMsgMainSettingsNotSaved) + qt_text(written.error()));
}

void TFTessarileFirmWare::closeEvent(QCloseEvent* event)
{
    // Runs on every close, and the close is accepted even when saving fails.
    Save_Setting();
    event->accept();
}

void TFTessarileFirmWare::apply_timer()
{
    // Wanted only when both switches are on: internet on and update off stops the timer just like
    // internet off.
    const bool wanted = state_.settings.Enable_Internet && state_.settings.Enable_Update;
    if (!wanted)
        Timer_Update->stop();
    else if (!Timer_Update->isActive() && !HTTP1->running())
        Timer_Update->start();
}

void TFTessarileFirmWare::Timer_UpdateTimer()
{
    // The timer rests while a check runs, so checks never overlap.
    Timer_Update->stop();
    // The result comes back through the finished signal into on_version_checked.
    HTTP1->start(qt_text(state_.Software_Code));
}

void TFTessarileFirmWare::on_version_checked(bool newer)
{
    newer_version_ = newer;
    show_version_notice();
    // After the first check (60000 ms after start) the timer switches to 7200000 ms, two hours,
    // for every later check.
    Timer_Update->setInterval(kLaterChecksMs);
    apply_timer();
}

void TFTessarileFirmWare::show_version_notice()
{
    // Rebuilt on every language change so the link text is in the current language; only its
    // visibility depends on the last check.
    const QString page = qt_text(download_page_url(env_.web_base.toStdString()));
    LL_Update->setText(link_text(page, text(kMsgMainNewVersion)));
    LL_Update->setVisible(newer_version_);
}

} // namespace tessaril
