/*
 * Shows the software options dialog, built on first show, with tabs for the language, for the
 * internet connection and update check, and for table settings. Each show stops any check, copies
 * state_.settings into the controls and lists the language files afresh; the controls and
 * Language_In_Use hold the changes until OK writes them all back. Confirming a language, however,
 * calls change_language_ at once. Languages are shown kLanguagesPerPage at a time, and
 * language_page gives the page count, first index and slot count for a page number counted from 1.
 * The update check is a VersionQuery whose finished signal stores newer_ and shows a link to the
 * download page or a note that there is none.
 */
#include "ui/shell/tfsoftoptions.h"

#include "core/shell/language_pages.h"
#include "core/shell/maker_web.h"
#include "core/shell/shell_messages.h"
#include "io/shell/version_query.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"
#include "ui/shell/app_state.h"
#include "ui/shell/clickable_label.h"
#include "ui/common/dialog_frame.h"
#include "ui/shell/link_text.h"
#include "ui/shell/shell_environment.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaril {
namespace {

constexpr int kFlagSize = 48;

} // namespace

TFSoftOptions::TFSoftOptions(AppState& state, const ShellEnvironment& env,
                             ChangeLanguage change_language, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(state.catalogue), state_(state), prompter_(*env.prompter),
      web_base_(env.web_base), version_timeout_(env.version_timeout), open_url_(env.open_url),
      download_page_(QString::fromStdString(download_page_url(env.web_base.toStdString()))),
      change_language_(std::move(change_language))
{
    setObjectName("FSoftOptions");
    texts_.title(this, kMsgOptionsCaption);
    Set_Lang();
}

void TFSoftOptions::build()
{
    const DialogFrame frame = frame_dialog(*this, 509, 373, qt_text(state_.Software_Code));
    P_Title = frame.title;
    Btn_OK = frame.ok;
    Btn_Cancel = frame.cancel;
    HTTP_Check = new VersionQuery(web_base_, this);
    // The query uses the timeout the environment gives; it is parented to the dialog, which
    // deletes it.
    HTTP_Check->set_timeout(version_timeout_);

    PC_Options = new QTabWidget(this);
    TS_Language = make_language_page();
    TS_Con_Options = make_connection_page();
    TS_Soft_Settings = make_settings_page();
    // Tabs start without titles; texts_.tab fills them by index later.
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());
    frame.body->addWidget(PC_Options, 1);

    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(HTTP_Check, &VersionQuery::finished, this, [this](bool newer) {
        // The outcome is stored so that Set_Lang can show it again in another language; the
        // button's state is checked again once the query has answered.
        newer_ = newer;
        show_check_outcome();
        Update_CheckBox();
    });

    texts_.show(P_Title, kMsgOptionsTitle);
    texts_.tab(PC_Options, PC_Options->indexOf(TS_Language), kMsgOptionsLanguagePage);
    texts_.tab(PC_Options, PC_Options->indexOf(TS_Con_Options), kMsgOptionsConnectionPage);
    texts_.tab(PC_Options, PC_Options->indexOf(TS_Soft_Settings), kMsgOptionsSettingsPage);
    texts_.show(Btn_Prev, kMsgOptionsPrevious);
    texts_.show(Btn_Next, kMsgOptionsNext);
    texts_.show(CB_En_Con, kMsgOptionsInternet);
    texts_.show(CB_Update, kMsgOptionsCheckAtStart);
    texts_.show(Btn_Check_Update, kMsgOptionsCheckNow);
    texts_.show(CB_Soft_Set_Jump_Table, kMsgOptionsJumpField);
    texts_.show(CB_DoubleClick_Auto_Size, kMsgOptionsAutoSize);
    texts_.show(Btn_OK, kMsgOptionsOk);
    texts_.show(Btn_Cancel, kMsgOptionsCancel);
    Set_Lang();
}

QWidget* TFSoftOptions::make_language_page()
{
    auto* page = new QWidget;
    L_Sel_Lang = new QLabel(page);
    QFont bold = L_Sel_Lang->font();
    bold.setBold(true);
    L_Sel_Lang->setFont(bold);

    auto* slot_grid = new QGridLayout;
    slot_grid->setHorizontalSpacing(10);
    slot_grid->setVerticalSpacing(4);
    for (int slot = 0; slot < kLanguagesPerPage; ++slot) {
        I_L[slot] = new ClickableLabel(page);
        // Object names count from 1, as I_L1 and L_L1, while the arrays count from 0.
        I_L[slot]->setObjectName("I_L" + QString::number(slot + 1));
        I_L[slot]->setFixedSize(kFlagSize, kFlagSize);
        I_L[slot]->setScaledContents(true);
        L_L[slot] = new ClickableLabel(page);
        L_L[slot]->setObjectName("L_L" + QString::number(slot + 1));
        for (ClickableLabel* part : {I_L[slot], L_L[slot]}) {
            part->setCursor(Qt::PointingHandCursor);
            // Flag and name pass the slot, not the language; choose_language adds the page's first
            // index when clicked.
            connect(part, &ClickableLabel::clicked, this, [this, slot] { choose_language(slot); });
        }
        // Slots 1 to 3 fill the left column top to bottom, 4 to 6 the right one.
        const int row = slot % 3;
        // For example slot 4 gives row 1 and column 2, so its flag goes in grid column 2 and its
        // name in column 3; columns 1 and 3 stretch for the names.
        const int column = (slot / 3) * 2;
        slot_grid->addWidget(I_L[slot], row, column);
        slot_grid->addWidget(L_L[slot], row, column + 1);
    }
    slot_grid->setColumnStretch(1, 1);
    slot_grid->setColumnStretch(3, 1);

    L_Page_Lang = new QLabel(page);
    Btn_Prev = new QPushButton(page);
    Btn_Next = new QPushButton(page);
    connect(Btn_Prev, &QPushButton::clicked, this, [this] {
        // Only pages 2 and up step back; the page is redrawn either way.
        if (Show_Page - 1 > 0)
            --Show_Page;
        Update_Lang_Page(Show_Page);
    });
    connect(Btn_Next, &QPushButton::clicked, this, [this] {
        // Steps on only while a later page exists: with 3 pages, page 3 stays at 3.
        if (language_page(static_cast<int>(SL_Languages.size()), Show_Page).pages >= Show_Page + 1)
            ++Show_Page;
        Update_Lang_Page(Show_Page);
    });
    auto* paging = new QHBoxLayout;
    paging->addWidget(L_Page_Lang);
    paging->addStretch();
    paging->addWidget(Btn_Prev);
    paging->addWidget(Btn_Next);

    auto* column = new QVBoxLayout(page);
    column->addWidget(L_Sel_Lang);
    column->addLayout(slot_grid);
    column->addStretch();
    column->addLayout(paging);
    return page;
}

QWidget* TFSoftOptions::make_connection_page()
{
    auto* page = new QWidget;
    CB_En_Con = new QCheckBox(page);
    CB_Update = new QCheckBox(page);
    Btn_Check_Update = new QPushButton(page);
    LL_Check_Update = new QLabel(page);
    // Rich text is needed for the download link; links reach open_url_ through linkActivated, not
    // through Qt's own link opening.
    LL_Check_Update->setTextFormat(Qt::RichText);
    LL_Check_Update->setWordWrap(true);
    for (QCheckBox* box : {CB_En_Con, CB_Update})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this,
            [this](const QString& target) { open_url_(QUrl(target)); });

    auto* check_row = new QHBoxLayout;
    check_row->addWidget(Btn_Check_Update);
    check_row->addStretch();
    auto* column = new QVBoxLayout(page);
    column->addWidget(CB_En_Con);
    column->addWidget(CB_Update);
    column->addSpacing(8);
    column->addLayout(check_row);
    column->addWidget(LL_Check_Update);
    column->addStretch();
    return page;
}

QWidget* TFSoftOptions::make_settings_page()
{
    auto* page = new QWidget;
    CB_Soft_Set_Jump_Table = new QCheckBox(page);
    CB_DoubleClick_Auto_Size = new QCheckBox(page);
    auto* column = new QVBoxLayout(page);
    column->addWidget(CB_Soft_Set_Jump_Table);
    column->addWidget(CB_DoubleClick_Auto_Size);
    column->addStretch();
    return page;
}

void TFSoftOptions::Set_Lang()
{
    apply_texts();
    // The page text and the check outcome use texts of the current language, so they are redrawn
    // once the controls exist.
    if (!built())
        return;
    Update_Lang_Page(Show_Page);
    show_check_outcome();
}

void TFSoftOptions::showEvent(QShowEvent* event)
{
    // Any query still running from an earlier showing is stopped and its result dropped, so no old
    // outcome appears.
    HTTP_Check->cancel();
    newer_.reset();
    // Each showing starts from the saved language.
    Language_In_Use = state_.settings.Language_Name;
    Create_Lang_List();
    CB_En_Con->setChecked(state_.settings.Enable_Internet);
    CB_Update->setChecked(state_.settings.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(state_.settings.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(state_.settings.Enable_Auto_Size_Columns);
    // Run after the boxes are set, so the enabled states follow the saved settings.
    Update_CheckBox();
    LL_Check_Update->hide();
    // Each showing opens on the language tab.
    PC_Options->setCurrentWidget(TS_Language);
    QDialog::showEvent(event);
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages = tessaril::Create_Lang_List(state_.folders.languages());
    // Each new list starts on page 1.
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const LanguagePage page = language_page(static_cast<int>(SL_Languages.size()), Num_Page);
    L_Sel_Lang->setText(text(kMsgOptionsSelectedLanguage) + qt_text(Language_In_Use));
    L_Page_Lang->setText(text(kMsgOptionsPage) + QString::number(Num_Page) + text(kMsgOptionsPageOf)
                         + QString::number(page.pages));
    // Previous is hidden on page 1 and Next on the last page.
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page < page.pages);
    for (int slot = 0; slot < kLanguagesPerPage; ++slot) {
        // Slots past the page's languages are hidden: with page.count 2, slots 2 and up hide both
        // flag and name.
        if (slot < page.count) {
            show_slot(slot, SL_Languages[page.first + slot]);
        } else {
            I_L[slot]->hide();
            L_L[slot]->hide();
        }
    }
}

void TFSoftOptions::show_slot(int slot, const std::string& file_name)
{
    // The name shown and the flag looked up both come from the language derived from the file
    // name.
    const std::string language = language_of(file_name);
    L_L[slot]->setText(qt_text(language));
    L_L[slot]->show();
    const auto picture = flag_picture(state_.folders.languages(), language);
    QPixmap flag;
    if (picture)
        flag.load(to_qstring(*picture));
    I_L[slot]->setPixmap(flag);
    // With no flag picture, or one that fails to load, the pixmap is null and only the name is
    // shown.
    I_L[slot]->setVisible(!flag.isNull());
}

void TFSoftOptions::choose_language(int slot)
{
    const LanguagePage page = language_page(static_cast<int>(SL_Languages.size()), Show_Page);
    // A slot past the current page's languages does nothing.
    if (slot >= page.count)
        return;
    const std::string chosen = language_of(SL_Languages[page.first + slot]);
    const QString question = text(kMsgOptionsChangeFrom) + qt_text(Language_In_Use)
                             + text(kMsgOptionsChangeTo) + qt_text(chosen) + text(kMsgOptionsChangeEnd);
    // Yes is the preselected answer; No leaves the language as it was.
    if (!prompter_.confirm_yes_no(question, Prompter::Answer::Yes))
        return;
    // Language_In_Use is what OK saves; the change itself is applied now through the callback,
    // while settings.Language_Name is written only by OK.
    Language_In_Use = chosen;
    change_language_(chosen);
}

void TFSoftOptions::Update_CheckBox()
{
    // Checking at start needs the internet box; the check button also needs check-at-start ticked
    // and no query running. With the internet box off, both are disabled even if check-at-start is
    // ticked.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked()
                                 && !HTTP_Check->running());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // The query is sent with the software code, and the button is disabled while it runs.
    HTTP_Check->start(qt_text(state_.Software_Code));
    Update_CheckBox();
}

void TFSoftOptions::show_check_outcome()
{
    // Nothing is shown until a result exists; each show clears it.
    if (!newer_)
        return;
    // True shows a link to the download page; false shows the no-update text, escaped because the
    // label reads rich text.
    LL_Check_Update->setText(*newer_ ? link_text(download_page_, text(kMsgOptionsNewVersion))
                                     : text(kMsgOptionsNoUpdate).toHtmlEscaped());
    LL_Check_Update->show();
}

void TFSoftOptions::Btn_OKClick()
{
    auto& settings = state_.settings;
    // All settings are written together here; Cancel writes none of them.
    settings.Language_Name = Language_In_Use;
    settings.Enable_Internet = CB_En_Con->isChecked();
    settings.Enable_Update = CB_Update->isChecked();
    settings.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    settings.Enable_Auto_Size_Columns = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

} // namespace tessaril
