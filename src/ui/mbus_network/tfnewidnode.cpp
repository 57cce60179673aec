/*
 * A dialog that asks for the addressing and both addresses of a node about to be pasted. The
 * constructor only names the window and sets its title; the widgets are made in build, on first
 * show or when prepare calls ensure_built. prepare presets the radio buttons and both edits from
 * the copied node and keeps a view of the network. On OK, LbButton2Click runs check_new_node_id
 * and then read_node_addresses; only when both pass does it store the addresses and accept,
 * otherwise it shows the error and the dialog stays open.
 */
#include "ui/mbus_network/tfnewidnode.h"

#include "core/mbus_network/editor_messages.h"
#include "core/shell/catalogue.h"
#include "io/common/qt_text.h"
#include "ui/common/dialog_frame.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessaril {

TFNewIDNode::TFNewIDNode(const Catalogue& catalogue, std::string_view software_code,
                         Prompter& prompter, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), software_code_(qt_text(software_code)),
      prompter_(prompter)
{
    setObjectName("FNewIDNode");
    texts_.title(this, kMsgNewNodeIdCaption);
    // Called before the widgets exist so the title set above shows at once; build calls it again
    // once every caption is registered.
    Set_Lang();
}

void TFNewIDNode::build()
{
    // The frame supplies the title panel, the OK and Cancel buttons and the body layout that the
    // address rows are added to.
    const DialogFrame frame = frame_dialog(*this, kClientWidth, kClientHeight, software_code_);
    P_Title = frame.title;
    Btn_OK = frame.ok;
    Btn_Cancel = frame.cancel;
    L_Select_ID = new QLabel(this);
    L_Select_ID->setObjectName("L_Select_ID");
    RB_ID_Primary = new QRadioButton(this);
    RB_ID_Primary->setObjectName("RB_ID_Primary");
    // Primary is the default choice; prepare overrides it from the copied node.
    RB_ID_Primary->setChecked(true);
    RB_ID_Secondary = new QRadioButton(this);
    RB_ID_Secondary->setObjectName("RB_ID_Secondary");
    E_New_Node_ID_Pri = new QLineEdit(this);
    E_New_Node_ID_Pri->setObjectName("E_New_Node_ID_Pri");
    E_New_Node_ID_Sec = new QLineEdit(this);
    E_New_Node_ID_Sec->setObjectName("E_New_Node_ID_Sec");
    // Room for the eight digits of a secondary address.
    const int digits = E_New_Node_ID_Sec->fontMetrics().horizontalAdvance("99999999") + 16;
    E_New_Node_ID_Pri->setMinimumWidth(digits);
    E_New_Node_ID_Sec->setMinimumWidth(digits);

    auto* addresses = new QGridLayout;
    addresses->setSpacing(6);
    addresses->addWidget(RB_ID_Primary, 0, 0);
    addresses->addWidget(E_New_Node_ID_Pri, 0, 1);
    addresses->addWidget(RB_ID_Secondary, 1, 0);
    addresses->addWidget(E_New_Node_ID_Sec, 1, 1);
    // Only the edit column stretches, so the radio buttons keep their natural width.
    addresses->setColumnStretch(1, 1);
    frame.body->setSpacing(8);
    frame.body->addWidget(L_Select_ID);
    frame.body->addLayout(addresses);
    frame.body->addStretch();

    // OK does not accept directly: LbButton2Click validates first and calls accept only on
    // success.
    connect(Btn_OK, &QPushButton::clicked, this, &TFNewIDNode::LbButton2Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each control is paired with its catalogue message; texts_.show registers the pair and the
    // Set_Lang call below applies them.
    const std::pair<QWidget*, int> captions[] = {
        {P_Title->L_SW_Desc, kMsgNewNodeIdSubtitle}, {Btn_OK, kMsgNewNodeIdOk},
        {Btn_Cancel, kMsgNewNodeIdCancel},          {L_Select_ID, kMsgSelectNewNodeId},
        {RB_ID_Primary, kMsgNewPrimaryId},          {RB_ID_Secondary, kMsgNewSecondaryId}};
    for (const auto& [control, message] : captions)
        texts_.show(control, message);
    Set_Lang();
}

void TFNewIDNode::Set_Lang()
{
    apply_texts();
}

void TFNewIDNode::prepare(const TNodo& copied, std::span<const TNodo> nodes)
{
    // Builds the widgets if needed, so prepare works before the dialog was ever shown.
    ensure_built();
    // Only a view is kept: the nodes must outlive the dialog until OK has been handled.
    nodes_ = nodes;
    // Any Node_ID_Type other than kSecondaryAddressing presets primary addressing.
    const bool secondary = copied.Node_ID_Type == kSecondaryAddressing;
    RB_ID_Secondary->setChecked(secondary);
    RB_ID_Primary->setChecked(!secondary);
    E_New_Node_ID_Pri->setText(QString::number(copied.Node_ID_Primary));
    E_New_Node_ID_Sec->setText(QString::number(copied.Node_ID_Secondary));
}

std::uint8_t TFNewIDNode::id_type() const
{
    // Yields kSecondaryAddressing when the secondary button is checked, 0 otherwise.
    return RB_ID_Secondary->isChecked() ? kSecondaryAddressing : 0;
}

void TFNewIDNode::LbButton2Click()
{
    const std::string primary = E_New_Node_ID_Pri->text().toStdString();
    const std::string secondary = E_New_Node_ID_Sec->text().toStdString();
    // The range and uniqueness check sees the chosen addressing and both raw texts; its refusal is
    // a catalogue message shown through text().
    if (const auto refused = check_new_node_id({id_type(), primary, secondary}, nodes_)) {
        prompter_.error(text(*refused));
        return;
    }
    // The pasted node takes both addresses, so the one not in use must be a number too.
    const auto addresses = read_node_addresses(primary, secondary);
    // A text that does not parse shows the parser's error, and addresses_ keeps its previous
    // value.
    if (!addresses) {
        prompter_.error(qt_text(addresses.error()));
        return;
    }
    // Stored before accept, so a caller reads addresses() only after the dialog returned with OK.
    addresses_ = *addresses;
    accept();
}

} // namespace tessaril
