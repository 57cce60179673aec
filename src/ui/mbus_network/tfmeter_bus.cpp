/*
 * Edits the M-Bus network: a tree of nodes and their variables on the left, and a node page and a
 * variable page on the right. Each showing reads File_MBus into the MeterBusTree. Selection
 * changes refill the pages through TWClick and Aggiorna_Label. OK writes the nodes back to the
 * file, and every way of closing clears the tree so the next showing reads the file again.
 * changed_ marks unsaved edits, and reject asks before throwing them away. Use_Dialogs links the
 * unit dialog and works both before and after build.
 */
#include "ui/mbus_network/tfmeter_bus.h"

#include "core/mbus_network/editor_messages.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_import.h"
#include "core/mbus_network/network_writer.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"
#include "ui/mbus_network/meter_bus_node_page.h"
#include "ui/mbus_network/meter_bus_variable_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessaril {
namespace {

constexpr int kTreeWidth = 300;

} // namespace

TFMeter_Bus::TFMeter_Bus(const Catalogue& catalogue, const ProjectFiles& files,
                         NetworkClipboard& clipboard, std::string_view software_code,
                         Prompter& prompter, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), files_(files),
      software_code_(qt_text(software_code)), clipboard_(clipboard), prompter_(prompter)
{
    setObjectName("FMeter_Bus");
    texts_.title(this, kMsgNetworkCaption);
    Set_Lang();
}

void TFMeter_Bus::build()
{
    P_Title = new TitlePanel(this);
    P_Title->set_code(software_code_);
    make_tree();
    make_popup_menu();
    PC_Network = new QTabWidget(this);
    PC_Network->setObjectName("PC_Network");
    TS_Nodes = new MeterBusNodePage(texts_, this);
    TS_Variables = new MeterBusVariablePage(texts_, this);
    // Use_Dialogs may already have run before build; in that case the unit dialog is handed to the
    // variable page here.
    if (eng_unit_)
        TS_Variables->use_unit_dialog(*eng_unit_);
    PC_Network->addTab(TS_Nodes, QString());
    PC_Network->addTab(TS_Variables, QString());
    const auto make_button = [this](const char* name, int message) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        // Enter belongs to the edits: no button closes the editor on it.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        texts_.show(button, message);
        return button;
    };
    Btn_OK = make_button("Btn_OK", kMsgNetworkOk);
    Btn_Cancel = make_button("Btn_Cancel", kMsgNetworkCancel);
    Btn_ImportNet = make_button("Btn_ImportNet", kMsgImportNetwork);
    texts_.show(P_Title->L_SW_Desc, kMsgNetworkSubtitle);
    texts_.tab(PC_Network, 0, kMsgNodesPage);
    texts_.tab(PC_Network, 1, kMsgVariablesPage);
    lay_out();
    // OK goes to LbButton2Click, which saves first; Cancel goes to the overridden reject, which
    // may ask before discarding.
    connect(Btn_OK, &QPushButton::clicked, this, &TFMeter_Bus::LbButton2Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFMeter_Bus::reject);
    connect(Btn_ImportNet, &QPushButton::clicked, this, &TFMeter_Bus::Btn_ImportNet_Click);
    connect(TS_Nodes->btn_Add_Node, &QPushButton::clicked, this, &TFMeter_Bus::btn_Add_NodeClick);
    connect(TS_Variables->btn_Add_Var, &QPushButton::clicked, this, &TFMeter_Bus::btn_Add_VarClick);
    PC_Network->setCurrentWidget(TS_Nodes);
    Set_Lang();
}

TFMeter_Bus::~TFMeter_Bus() = default;

void TFMeter_Bus::Use_Dialogs(TFNewIDNode& new_node_id, TFBACnet_Eng_Unit& eng_unit)
{
    // Only pointers are kept, so both dialogs have to stay alive for as long as this window uses
    // them.
    new_node_id_ = &new_node_id;
    eng_unit_ = &eng_unit;
    // Before build TS_Variables is null, and build makes the link instead.
    if (TS_Variables)
        TS_Variables->use_unit_dialog(eng_unit);
}

void TFMeter_Bus::make_tree()
{
    TW = new QTreeWidget(this);
    TW->setObjectName("TW");
    TW->setHeaderHidden(true);
    TW->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW->setSelectionMode(QAbstractItemView::SingleSelection);
    TW->setSelectionBehavior(QAbstractItemView::SelectRows);
    TW->setAllColumnsShowFocus(true);
    TW->setUniformRowHeights(true);
    // A wider window widens the tree, for long descriptions.
    TW->setMinimumWidth(kTreeWidth);
    // The selection stays as visible when the focus is on the pages.
    QPalette palette = TW->palette();
    // The inactive highlight colours are copied from the active ones.
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    TW->setPalette(palette);
    tree_ = std::make_unique<MeterBusTree>(TW);
    // A click on the selected item fills the pages again too, so a node clicked
    // anew offers a new variable's defaults.
    connect(TW, &QTreeWidget::currentItemChanged, this, &TFMeter_Bus::TWClick);
    connect(TW, &QTreeWidget::itemClicked, this, &TFMeter_Bus::TWClick);
    // Variable items are made only when a node is expanded.
    connect(TW, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { tree_->make_variable_items(item); });
}

void TFMeter_Bus::lay_out()
{
    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    middle->setContentsMargins(10, 8, 10, 0);
    middle->addWidget(TW, 2);
    middle->addWidget(PC_Network, 3);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(10, 8, 10, 10);
    buttons->addWidget(Btn_ImportNet);
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(P_Title);
    outer->addLayout(middle, 1);
    outer->addLayout(buttons);
    resize(kClientWidth, kClientHeight);
}

void TFMeter_Bus::Set_Lang()
{
    apply_texts();
    // Before build tree_ and the pages do not exist, so only the registered texts are applied.
    if (!built())
        return;
    tree_->set_wireless_mark(text(kMsgWirelessNode));
    update_buttons();
}

const std::vector<TNodo>& TFMeter_Bus::nodes() const
{
    // A static empty list gives a reference that stays valid before build.
    static const std::vector<TNodo> none;
    return tree_ ? tree_->nodes() : none;
}

TreePlace TFMeter_Bus::selection() const
{
    return tree_ ? tree_->place(TW->currentItem()) : TreePlace{};
}

void TFMeter_Bus::update_buttons()
{
    const TreePlace selected = selection();
    // Example: with node 2 selected and no variable, the node button reads Modify Node and the
    // variable button reads Add Variable.
    TS_Nodes->btn_Add_Node->setText(
        text(selected.node >= 0 && selected.variable < 0 ? kMsgModifyNode : kMsgAddNode));
    TS_Variables->btn_Add_Var->setText(text(selected.variable >= 0 ? kMsgModifyVariable : kMsgAddVariable));
}

void TFMeter_Bus::showEvent(QShowEvent* event)
{
    // The pages' lists are filled before the network loads, so the selection shown after loading
    // can use them.
    TS_Nodes->fill_lists();
    TS_Variables->fill_lists();
    TS_Nodes->CB_Cut_After->setCurrentIndex(0);
    load_network();
    QDialog::showEvent(event);
}

void TFMeter_Bus::load_network()
{
    EditorNetwork network = read_network_for_editor(files_.File_MBus);
    tree_->load(std::move(network.nodes));
    // Refreshes the pages and buttons for whatever item is current after loading.
    TWClick();
    TS_Variables->Sposta_Oggetti_Var(kByType);
    update_paste_actions();
    // Loading is not an edit, so a later Cancel does not ask.
    changed_ = false;
    PC_Network->setCurrentWidget(TS_Nodes);
    // After a read error the user may still edit what was read; answering No closes the dialog.
    if (network.error && !ask_to_edit_unreadable(*network.error)) {
        // Closed once the showing is over, without the question about changes.
        QMetaObject::invokeMethod(
            this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
    }
}

bool TFMeter_Bus::ask_to_edit_unreadable(const std::string& reason)
{
    // The default answer is No, so a quick Enter does not edit an unreadable network.
    return prompter_.warning_yes_no(qt_text(reason) + "\n\n" + text(kMsgEditUnreadable), Prompter::Answer::No);
}

void TFMeter_Bus::TWClick()
{
    const TreePlace selected = selection();
    Aggiorna_Label();
    TS_Variables->CB_Var_ToDChange();
    TS_Variables->CB_Var_DimChange();
    // The page follows the selection; with nothing selected the current page stays as it is.
    if (selected.variable >= 0)
        PC_Network->setCurrentWidget(TS_Variables);
    else if (selected.node >= 0)
        PC_Network->setCurrentWidget(TS_Nodes);
}

void TFMeter_Bus::Aggiorna_Label()
{
    update_buttons();
    const TreePlace selected = selection();
    // With no node selected, both pages are emptied and nothing is read from nodes().
    if (selected.node < 0) {
        TS_Nodes->clear();
        TS_Variables->clear();
        return;
    }
    const TNodo& node = nodes()[static_cast<std::size_t>(selected.node)];
    TS_Nodes->show_node(node);
    // A node with no variable selected shows an empty TVariabile, which is what offers a new
    // variable's defaults.
    TS_Variables->show_variable(selected.variable < 0
                                    ? TVariabile{}
                                    : node.Var_List[static_cast<std::size_t>(selected.variable)]);
    TS_Variables->Sposta_Oggetti_Var(node.Var_List_Type);
}

void TFMeter_Bus::changed()
{
    changed_ = true;
    // The flag makes a later Cancel ask, and the expanded root keeps the edited nodes in view.
    tree_->root()->setExpanded(true);
}

void TFMeter_Bus::LbButton2Click()
{
    // When this check fails, nothing is written and the dialog stays open.
    if (!published_names_taken())
        return;
    const auto written = write_network(files_.File_MBus, nodes());
    // On a write error the message is shown and the dialog stays open with its edits.
    if (!written) {
        prompter_.error(qt_text(written.error()));
        return;
    }
    changed_ = false;
    accept();
}

void TFMeter_Bus::done(int result)
{
    // done runs for accept, for reject and for the queued close from load_network alike.
    QDialog::done(result);
    // Closing discards the list; the next showing reads the file again.
    tree_->clear();
    // Brings the pages and buttons into line with the emptied tree.
    Aggiorna_Label();
}

void TFMeter_Bus::reject()
{
    // The default is No; answering No keeps the dialog open with its edits.
    if (changed_ && !prompter_.confirm_yes_no(text(kMsgExitWithoutSaving), Prompter::Answer::No))
        return;
    QDialog::reject();
}

void TFMeter_Bus::Btn_ImportNet_Click()
{
    // The file chooser starts two folders above the network file.
    const auto chosen = prompter_.open_file(text(kMsgImportNetwork),
                                            to_qstring(files_.File_MBus.parent_path().parent_path()),
                                            "XML File (*.xml)");
    if (!chosen)
        return;
    // The overwrite question is handed to import_network, which decides whether to ask it.
    const auto imported = import_network(to_path(*chosen), files_.File_MBus, [this] {
        return prompter_.confirm_yes_no(text(kMsgOverwriteNetwork), Prompter::Answer::No);
    });
    if (!imported)
        prompter_.error(qt_text(imported.error()));
    else if (*imported == ImportOutcome::Imported)
        load_network();
}

} // namespace tessaril
