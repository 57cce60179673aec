// The main window's controls and where they stand.

#include "ui/shell/tftessarilfirmware.h"

#include "core/shell/maker_web.h"
#include "io/shell/version_query.h"
#include "ui/common/elided_label.h"
#include "ui/common/title_panel.h"
#include "ui/shell/clickable_label.h"
#include "ui/shell/shell_pictures.h"
#include "ui/common/label_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tessaril {
namespace {

constexpr int kClientWidth = 694;
// The title panel fills the top 100 pixels; the first step row starts 12 pixels below it.
constexpr int kTitleHeight = 100;
constexpr int kFirstRowTop = 112;
constexpr int kRowPitch = 44;
constexpr int kStepLeft = 80;
constexpr int kStepWidth = 240;
constexpr int kStepHeight = 36;
// 112 + 5 * 44 = 332, the top of row 5, where Update Device stands.
constexpr int kCreateBinTop = kFirstRowTop + 5 * kRowPitch;

// Row 0 starts at 112 and row 3 at 244; rows are 44 apart and 36 high, leaving 8 pixels between
// them.
int row_top(int row)
{
    return kFirstRowTop + row * kRowPitch;
}

QPushButton* icon_button(QWidget* parent, const QIcon& icon, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(40, 40));
    button->setFixedSize(50, 50);
    button->setFlat(true);
    return button;
}

QPushButton* step_button(QWidget* parent, const char* name, int left, int row)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(left, row_top(row), kStepWidth, kStepHeight);
    return button;
}

} // namespace

void TFTessarileFirmWare::lay_out()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // 332 + 152 = 484 pixels high, with room below row 5 for the rule and the configuration box.
    setFixedSize(kClientWidth, kCreateBinTop + 152);

    P_Title = new TitlePanel(this);
    P_Title->setGeometry(0, 0, kClientWidth, kTitleHeight);
    LL_Update = new QLabel(P_Title);
    LL_Update->setObjectName("LL_Update");
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setWordWrap(true);
    LL_Update->setFixedWidth(300);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this,
            [this](const QString& target) { env_.open_url(QUrl(target)); });
    Btn_Info = icon_button(P_Title, info_icon(), "Btn_Info");
    Btn_Opz = icon_button(P_Title, options_icon(), "Btn_Opz");
    Btn_Close = icon_button(P_Title, close_icon(), "Btn_Close");
    // The notice comes first, then an 8-pixel gap and the three icon buttons aligned to the top.
    P_Title->trailing()->addWidget(LL_Update);
    P_Title->trailing()->addSpacing(8);
    for (QPushButton* button : {Btn_Info, Btn_Opz, Btn_Close})
        P_Title->trailing()->addWidget(button, 0, Qt::AlignTop);

    lay_out_steps();
    lay_out_configuration_box();

    Timer_Update = new QTimer(this);
    // Only the first check waits 60 seconds; on_version_checked lengthens the interval afterwards.
    Timer_Update->setInterval(kFirstCheckMs);
    connect(Timer_Update, &QTimer::timeout, this, &TFTessarileFirmWare::Timer_UpdateTimer);
    HTTP1 = new VersionQuery(env_.web_base, this);
    HTTP1->set_timeout(env_.version_timeout);
    connect(HTTP1, &VersionQuery::finished, this, &TFTessarileFirmWare::on_version_checked);

    // Connects every push button found at this point, including those inside P_Title; buttons
    // created later would get no handler.
    for (QPushButton* button : findChildren<QPushButton*>())
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    // Registers the fixed texts only; they are applied when Set_Lang runs.
    list_texts();
}

void TFTessarileFirmWare::lay_out_steps()
{
    for (int step = 0; step < static_cast<int>(L_Step.size()); ++step) {
        L_Step[step] = new QLabel(this);
        L_Step[step]->setObjectName("L_Step_" + QString::number(step + 1));
        // Step labels are 80 - 14 = 66 pixels wide, in the margin left of the buttons.
        L_Step[step]->setGeometry(10, row_top(step), kStepLeft - 14, kStepHeight);
        L_Step[step]->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    }
    Btn_New = step_button(this, "Btn_New", kStepLeft, 0);
    // The second column starts at 80 + 240 + 10 = 330, 10 pixels right of the first.
    Btn_Open = step_button(this, "Btn_Open", kStepLeft + kStepWidth + 10, 0);
    Btn_Prm_Gen = step_button(this, "Btn_Prm_Gen", kStepLeft, 1);
    Btn_MBus = step_button(this, "Btn_MBus", kStepLeft, 2);
    Btn_BACnet_BDT_Access = step_button(this, "Btn_BACnet_BDT_Access", kStepLeft, 3);
    Btn_Report = step_button(this, "Btn_Report", kStepLeft + kStepWidth + 10, 3);
    Btn_BACnet_EDE_File = step_button(this, "Btn_BACnet_EDE_File", kStepLeft, 4);
    Btn_CreateBin = step_button(this, "Btn_CreateBin", kStepLeft, 5);
    Btn_CheckDevice = step_button(this, "Btn_CheckDevice", kStepLeft + kStepWidth + 10, 5);
    QFont bold = Btn_CreateBin->font();
    bold.setBold(true);
    Btn_CreateBin->setFont(bold);

    L_Varnel = new ClickableLabel(qt_text(kMakerWebDomain), this);
    L_Varnel->setObjectName("L_Varnel");
    // Right-aligned in a 240-pixel box starting at 694 - 250 = 444, level with row 4 at 288.
    L_Varnel->setGeometry(kClientWidth - 250, row_top(4), 240, kStepHeight);
    L_Varnel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Varnel->setCursor(Qt::PointingHandCursor);
    look_like_link(*L_Varnel);
    connect(L_Varnel, &ClickableLabel::clicked, this, &TFTessarileFirmWare::open_home_page);

    B_Rule = new QFrame(this);
    B_Rule->setFrameShape(QFrame::HLine);
    B_Rule->setFrameShadow(QFrame::Plain);
    // At 332 + 51 = 383, below the row 5 buttons, which end at 368.
    B_Rule->setGeometry(10, kCreateBinTop + 51, kClientWidth - 20, 1);
}

void TFTessarileFirmWare::lay_out_configuration_box()
{
    // 332 + 64 = 396; the 72-pixel box ends at 468, inside the 484-pixel window.
    const int top = kCreateBinTop + 64;
    L_Begin = new QLabel(this);
    L_Begin->setObjectName("L_Begin");
    L_Begin->setGeometry(10, top, kStepLeft - 14, 72);
    L_Begin->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    P_Conf = new QFrame(this);
    P_Conf->setObjectName("P_Conf");
    P_Conf->setFrameShape(QFrame::Box);
    P_Conf->setGeometry(kStepLeft, top, 420, 72);
    L_Name_Conf = new QLabel(P_Conf);
    L_Name_Conf->setObjectName("L_Name_Conf");
    L_Name_Conf_L2 = new ElidedLabel(P_Conf);
    L_Name_Conf_L2->setObjectName("L_Name_Conf_L2");
    QFont bold = L_Name_Conf_L2->font();
    bold.setBold(true);
    L_Name_Conf_L2->setFont(bold);
    auto* lines = new QVBoxLayout(P_Conf);
    lines->setContentsMargins(10, 6, 10, 6);
    lines->addWidget(L_Name_Conf);
    lines->addWidget(L_Name_Conf_L2);
    // The name is cut to the width of its line, so that width must be known now.
    lines->activate();

    Btn_ScanDecode = new QPushButton(this);
    Btn_ScanDecode->setObjectName("Btn_ScanDecode");
    // Starts at 80 + 430 = 510 and is 694 - 80 - 440 = 174 wide, ending 10 pixels from the right
    // edge; 14 + 44 + 14 = 72 centres it against the box.
    Btn_ScanDecode->setGeometry(kStepLeft + 430, top + 14, kClientWidth - kStepLeft - 440, 44);
}

} // namespace tessaril
