#pragma once
// Set Communication: edits the communication settings of the active configuration.
// Each showing loads ParGen.xml; only the groups the chosen BACnet type needs are
// shown; OK checks every value, saves and closes. Collapsed groups stay collapsed
// for the whole run.

#include "core/comm_settings/comm_settings.h"

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace tessaril {

class Catalogue;
class ParGenGroup;
class Prompter;
class TitlePanel;
struct ProjectFiles;

class TFParGen final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    // Width of the client area; where the groups start and the gaps between them.
    static constexpr int kClientWidth = 312;
    static constexpr int kGroupLeft = 8;
    static constexpr int kFirstGroupTop = 70;
    static constexpr int kGroupGap = 6;
    static constexpr int kButtonsGap = 13;
    static constexpr int kBelowButtons = 41;

    // `files` are the active configuration's files; they are read at each showing,
    // so the dialog follows a change of configuration.
    TFParGen(const Catalogue& catalogue, const ProjectFiles& files, std::string_view software_code,
             Prompter& prompter, QWidget* parent = nullptr);

    // Copies the catalogue texts into the window.
    void Set_Lang() override;

    // Stacks the groups the selected BACnet type needs and sizes the window; where the
    // screen is too low for them all, the groups scroll and the buttons stay in view.
    void RePosition_Objects();

    // Every check; shows the first failure and returns false, or returns true.
    [[nodiscard]] bool Controllo_Dati();

    // Brings a window that lies above the screen's top edge down to it.
    void FormActivate();

    // The settings as the controls hold them.
    [[nodiscard]] CommSettings settings() const;

    // Something was changed since the last load.
    bool Is_Change = false;

    // Expanded (true) or collapsed state of each group, kept for the whole run.
    bool GB_BACnet_Visible = true;
    bool GB_BACnet_Serial_Visible = true;
    bool GB_BACnet_Type_Visible = true;
    bool GB_MBus_Visible = true;
    bool GB_Eth2_Visible = true;

    TitlePanel* P_Title = nullptr;

    // Holds the groups; scrolls them when the screen is too low for the whole window.
    QScrollArea* groups_area = nullptr;

    ParGenGroup* GB_BACnet_Type = nullptr;
    QComboBox* CB_BACnet_Type = nullptr;

    ParGenGroup* GB_BACnet = nullptr;
    QLineEdit* E_IP1 = nullptr;
    QLineEdit* E_IP2 = nullptr;
    QLineEdit* E_IP3 = nullptr;
    QLineEdit* E_IP4 = nullptr;
    QLineEdit* E_SM1 = nullptr;
    QLineEdit* E_SM2 = nullptr;
    QLineEdit* E_SM3 = nullptr;
    QLineEdit* E_SM4 = nullptr;
    QCheckBox* CB_EN_GAT = nullptr;
    QLineEdit* E_GAT1 = nullptr;
    QLineEdit* E_GAT2 = nullptr;
    QLineEdit* E_GAT3 = nullptr;
    QLineEdit* E_GAT4 = nullptr;
    QLineEdit* E_PORT = nullptr;
    QLineEdit* E_BACnet_Name_Station = nullptr;
    QLineEdit* E_BACnet_Dev_Ide = nullptr;
    QCheckBox* CB_BACnet_IP_Desc_Limit = nullptr;
    QCheckBox* CB_BACnet_IP_EN_BBMD = nullptr;
    QCheckBox* CB_BACnet_IP_EN_FDR = nullptr; // kept as loaded; never shown

    ParGenGroup* GB_BACnet_Serial = nullptr;
    QComboBox* CB_BACnet_Ser_Baud = nullptr;
    QComboBox* CB_BACnet_Ser_Parity = nullptr;
    QLineEdit* E_BACnet_Ser_Name_Station = nullptr;
    QLineEdit* E_BACnet_Ser_ID = nullptr;
    QLineEdit* E_BACnet_Ser_MaxMaster = nullptr;
    QLineEdit* E_BACnet_Ser_MaxInfoFrames = nullptr;
    QLineEdit* E_BACnet_Ser_Dev_Ide = nullptr;
    QLineEdit* E_BACnet_Ser_Network = nullptr;
    QCheckBox* CB_BACnet_MSTP_Desc_Limit = nullptr;

    ParGenGroup* GB_MBus = nullptr;
    QComboBox* CB_Baud_Mbus = nullptr;
    QComboBox* CB_Parity_Mbus = nullptr;
    QLineEdit* E_CD_Mbus = nullptr;
    QLineEdit* E_NSE_MBus = nullptr;
    QCheckBox* CB_MBus_Fix_CField = nullptr;
    QComboBox* CB_MBus_Fix_CField_Val = nullptr;
    QLineEdit* E_MBus_Ext_TimeOut = nullptr;
    QCheckBox* CB_Ethernet_Reset_24h = nullptr;

    ParGenGroup* GB_Eth2 = nullptr;
    QLineEdit* E_Eth2_IP1 = nullptr;
    QLineEdit* E_Eth2_IP2 = nullptr;
    QLineEdit* E_Eth2_IP3 = nullptr;
    QLineEdit* E_Eth2_IP4 = nullptr;
    QLineEdit* E_Eth2_SM1 = nullptr;
    QLineEdit* E_Eth2_SM2 = nullptr;
    QLineEdit* E_Eth2_SM3 = nullptr;
    QLineEdit* E_Eth2_SM4 = nullptr;
    QCheckBox* CB_Eth2_GAT = nullptr;
    QLineEdit* E_Eth2_GAT1 = nullptr;
    QLineEdit* E_Eth2_GAT2 = nullptr;
    QLineEdit* E_Eth2_GAT3 = nullptr;
    QLineEdit* E_Eth2_GAT4 = nullptr;

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;
    // FormShow: loads the file, lays out for its BACnet type, clears Is_Change.
    void showEvent(QShowEvent* event) override;
    // Esc answers like Cancel.
    void keyPressEvent(QKeyEvent* event) override;
    // The full stop of the address octet edits.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct GroupState;
    static const GroupState kGroups[];

    void make_type_group();
    void make_ip_group();
    void make_serial_group();
    void make_mbus_group();
    void make_eth2_group();
    void make_buttons();
    void connect_changes();
    // Places the shown groups one below the other inside the scroll area; returns
    // their total height.
    int stack_groups();
    // The most height the groups may take so that the window with its frame stays
    // inside the screen's available height.
    int most_groups_height() const;
    // Tells the user that ParGen.xml cannot be read; No closes the dialog.
    void warn_unreadable_file(const QString& reason);

    // Controls of a group, recording their catalogue texts for Set_Lang.
    QLabel* caption(const char* name, int message);
    QCheckBox* check_box(const char* name, int message);
    QLineEdit* edit(const char* name);
    QComboBox* list(const char* name, std::span<const std::string_view> items);
    // A caption and a field side by side.
    void add_pair(ParGenGroup* group, QWidget* caption, QWidget* field);
    // A caption and, below it, a field as wide as the group.
    void add_stacked(ParGenGroup* group, QWidget* caption, QWidget* field);
    // One control as wide as the group.
    void add_wide(ParGenGroup* group, QWidget* control);
    // Four octet edits in a row.
    QWidget* octets(ParGenGroup* group, std::initializer_list<QLineEdit*> edits);

    void load_controls(const CommSettings& settings);
    // A gateway's octets can be edited only while its check box is on.
    void enable_gateway_octets();
    void Btn_GB_Collapse(ParGenGroup* group);
    void Btn_GB_Expande(ParGenGroup* group);
    void Btn_OK_Click();
    void Btn_Cancel_Click();
    void On_Change();
    // The full stop in an octet edit: never typed; in the BACnet/IP group it moves on.
    void KeyPress(QLineEdit* octet);

    const ProjectFiles& files_;
    QString software_code_;
    Prompter& prompter_;
    std::vector<QLineEdit*> octet_edits_;
    QLabel* L_NSE_MBus_ = nullptr; // two catalogue texts on two lines
    bool loading_ = false;
};

} // namespace tessaril
