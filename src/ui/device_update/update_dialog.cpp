/*
 * Builds on first show the frame that the update dialogs share: a title, a stacked widget holding
 * the options page and the running page, and Update, Next and Cancel. build() makes the shared
 * controls, then calls the subclass's build_first_page, which puts its page at index 0 through
 * set_first_page, and then applies the texts. show_first_page and show_options_page swap which of
 * Next and Update is visible and default, and each showing returns to the first page. reject does
 * nothing while P_Running reports a running program.
 */
#include "ui/device_update/update_dialog.h"

#include "core/shell/catalogue.h"
#include "io/common/qt_text.h"
#include "ui/common/dialog_frame.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"
#include "ui/device_update/updater_run_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessaril {
namespace {

// How far the boxes stand in from the options label: what to write, then what to
// read back, one step further.
constexpr int kWriteIndent = 20;
constexpr int kReadIndent = 40;

// Every box starts checked, so until the user unticks one, choice() asks for all four steps.
QCheckBox* check_box(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setChecked(true);
    return box;
}

} // namespace

UpdateDialog::UpdateDialog(UpdateContext context, const UpdateDialogMessages& messages, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(context.catalogue), context_(std::move(context)),
      messages_(messages)
{
    // Registered here rather than in build(), so the caption is set before the dialog is built.
    texts_.title(this, messages_.caption);
}

void UpdateDialog::build()
{
    // The frame's OK button serves as Next; it is renamed so it can be found by that name.
    const DialogFrame frame =
        frame_dialog(*this, kClientWidth, kClientHeight, qt_text(context_.software_code));
    P_Title = frame.title;
    Btn_Next = frame.ok;
    Btn_Next->setObjectName("Btn_Next");
    Btn_Cancel = frame.cancel;
    Btn_Update = new QPushButton(this);
    Btn_Update->setObjectName("Btn_Update");
    Btn_Update->setMinimumWidth(90);
    // Inserted at index 0, so Update stands left of the frame's own buttons; add_button also
    // inserts at 0, so a button added later stands left of Update.
    frame.buttons->insertWidget(0, Btn_Update);
    buttons_ = frame.buttons;

    Pages = new QStackedWidget(this);
    Pages->setObjectName("Pages");
    Pages->addWidget(make_options_page());
    // The running page adds itself to Pages after the options page; the first page is inserted at
    // 0 later, giving the order first page, options page, running page. The three bottom buttons
    // are disabled while a program runs.
    P_Running = new UpdaterRunPage(*Pages, {Btn_Update, Btn_Next, Btn_Cancel});
    connect(P_Running, &UpdaterRunPage::not_started, this, [this](const QString& reason) {
        context_.prompter.error(text(kMsgUpdaterNotStarted) + "\n\n" + reason);
    });
    frame.body->addWidget(Pages);

    // Cancel goes through reject, so it is refused while the updater runs.
    connect(Btn_Cancel, &QPushButton::clicked, this, &UpdateDialog::reject);
    texts_.show(P_Title, messages_.subtitle);
    texts_.show(L_Options, messages_.options);
    texts_.show(CB_Firmware, messages_.firmware);
    texts_.show(CB_Read_Firm, messages_.read_firmware);
    texts_.show(CB_Conf, messages_.configuration);
    texts_.show(CB_Read_Conf, messages_.read_configuration);
    texts_.show(Btn_Cancel, messages_.cancel);
    texts_.show(Btn_Next, messages_.next);
    texts_.show(Btn_Update, messages_.update);
    // Must come after Pages exists, because set_first_page inserts into Pages; Set_Lang then runs
    // last, over all the controls.
    build_first_page();
    Set_Lang();
}

QWidget* UpdateDialog::make_options_page()
{
    P_Options = new QWidget(this);
    P_Options->setObjectName("P_Options");
    L_Options = new QLabel(P_Options);
    L_Options->setObjectName("L_Options");
    CB_Firmware = check_box(P_Options, "CB_Firmware");
    CB_Read_Firm = check_box(P_Options, "CB_Read_Firm");
    CB_Conf = check_box(P_Options, "CB_Conf");
    CB_Read_Conf = check_box(P_Options, "CB_Read_Conf");

    auto* column = new QVBoxLayout(P_Options);
    column->setContentsMargins(6, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(L_Options);
    column->addLayout(indented(CB_Firmware, kWriteIndent));
    column->addLayout(indented(CB_Read_Firm, kReadIndent));
    column->addLayout(indented(CB_Conf, kWriteIndent));
    column->addLayout(indented(CB_Read_Conf, kReadIndent));
    // The stretch keeps the boxes at the top; a part added through add_to_options_page lands after
    // it, at the page's foot.
    column->addStretch();
    return P_Options;
}

QBoxLayout* UpdateDialog::indented(QWidget* control, int indent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addSpacing(indent);
    row->addWidget(control);
    row->addStretch();
    return row;
}

void UpdateDialog::set_first_page(QWidget* page)
{
    // Needs Pages to exist, so it can only be called from build_first_page or later;
    // show_first_page returns to this page.
    first_page_ = page;
    Pages->insertWidget(0, page);
}

void UpdateDialog::add_to_options_page(QWidget* part)
{
    P_Options->layout()->addWidget(part);
}

void UpdateDialog::add_button(QPushButton* button)
{
    buttons_->insertWidget(0, button);
}

UpdateChoice UpdateDialog::choice() const
{
    // The values are given in the order write firmware, read back firmware, write configuration,
    // read back configuration.
    return {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(),
            CB_Read_Conf->isChecked()};
}

void UpdateDialog::show_first_page()
{
    Pages->setCurrentWidget(first_page_);
    Btn_Update->hide();
    Btn_Next->show();
    // Making the visible button the default lets Enter trigger Next here and Update on the options
    // page.
    Btn_Next->setDefault(true);
}

void UpdateDialog::show_options_page()
{
    Pages->setCurrentWidget(P_Options);
    Btn_Next->hide();
    Btn_Update->show();
    Btn_Update->setDefault(true);
}

void UpdateDialog::showEvent(QShowEvent* event)
{
    // Switching pages before the base handler runs means the dialog appears already on its first
    // page.
    show_first_page();
    QDialog::showEvent(event);
}

void UpdateDialog::reject()
{
    // A running updater keeps the dialog open against Cancel, Escape and the close box alike.
    if (P_Running->running())
        return;
    QDialog::reject();
}

} // namespace tessaril
