#include "ui/mbus_network/tfmeter_bus.h"

#include "core/common/safe_file.h"
#include "core/common/xml_file.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_writer.h"
#include "core/mbus_network/network_xml.h"
#include "core/shell/catalogue.h"
#include "core/shell/project_folders.h"
#include "io/shell/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"
#include "ui/mbus_network/meter_bus_tree.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessaril {
namespace {

// Shown when M_Bus.xml exists but cannot be read completely.
constexpr const char* kUnreadableQuestion =
    "\n\nOnly the nodes read before this point are shown, and OK replaces the file with them. "
    "Do you want to edit the network anyway?";

void set_caption(QWidget* widget, const QString& caption)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(caption);
}

} // namespace

TFMeter_Bus::TFMeter_Bus(const Catalogue& catalogue, const ProjectFiles& files,
                         NetworkClipboard& clipboard, std::string_view software_code,
                         Prompter& prompter, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), files_(files),
      software_code_(qt_text(software_code)), clipboard_(clipboard), prompter_(prompter)
{
    setObjectName("FMeter_Bus");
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
    TS_Nodes = make_node_page();
    TS_Variables = make_variable_page();
    PC_Network->addTab(TS_Nodes, QString());
    PC_Network->addTab(TS_Variables, QString());
    const auto make_button = [this](const char* name) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        // Enter belongs to the edits: no button closes the editor on it.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        return button;
    };
    Btn_OK = make_button("Btn_OK");
    Btn_Cancel = make_button("Btn_Cancel");
    Btn_ImportNet = make_button("Btn_ImportNet");
    lay_out();
    connect(Btn_OK, &QPushButton::clicked, this, &TFMeter_Bus::LbButton2Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFMeter_Bus::reject);
    connect(Btn_ImportNet, &QPushButton::clicked, this, &TFMeter_Bus::Btn_ImportNet_Click);
    connect(btn_Add_Node, &QPushButton::clicked, this, &TFMeter_Bus::btn_Add_NodeClick);
    connect(btn_Add_Var, &QPushButton::clicked, this, &TFMeter_Bus::btn_Add_VarClick);
    connect_variable_page();
    PC_Network->setCurrentWidget(TS_Nodes);
    Set_Lang();
}

TFMeter_Bus::~TFMeter_Bus() = default;

void TFMeter_Bus::Use_Dialogs(TFNewIDNode& new_node_id, TFBACnet_Eng_Unit& eng_unit)
{
    new_node_id_ = &new_node_id;
    eng_unit_ = &eng_unit;
}

QFormLayout* TFMeter_Bus::make_form(QWidget* page, const std::vector<PageRow>& rows) const
{
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setVerticalSpacing(5);
    for (const PageRow& row : rows) {
        if (row.label)
            form->addRow(row.label, row.field);
        else
            form->addRow(row.field);
    }
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(form);
    return form;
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
    setWindowTitle(text(286));
    if (!built())
        return;
    P_Title->set_subtitle(text(287));
    Btn_OK->setText(text(288));
    Btn_Cancel->setText(text(289));
    Btn_ImportNet->setText(text(290));
    PC_Network->setTabText(0, text(291));
    PC_Network->setTabText(1, text(292));
    for (const auto* rows : {&node_rows_, &variable_rows_})
        for (const PageRow& row : *rows)
            set_caption(row.label ? row.label : row.field, text(row.message));
    update_buttons();
    const std::pair<QAction*, int> actions[] = {{CopyVariable1, 1072}, {PasteVariable1, 1073},
                                                {CopyNode1, 1074},     {PasteNode1, 1075},
                                                {DeleteItems1, 1076}};
    for (const auto& [action, message] : actions)
        action->setText(text(message));
}

void TFMeter_Bus::update_buttons()
{
    const bool node_selected = IND_NODO >= 0 && IND_VAR < 0;
    btn_Add_Node->setText(text(node_selected ? 306 : 307));
    btn_Add_Var->setText(text(IND_VAR >= 0 ? 324 : 325));
}

void TFMeter_Bus::showEvent(QShowEvent* event)
{
    fill_lists();
    CB_Cut_After->setCurrentIndex(0);
    load_network();
    QDialog::showEvent(event);
}

void TFMeter_Bus::load_network()
{
    EditorNetwork network = read_network_for_editor(files_.File_MBus);
    Nodi_List = std::move(network.nodes);
    rebuild_tree();
    set_selection(nullptr);
    Sposta_Oggetti_Var(kByType);
    update_paste_actions();
    Is_Change = false;
    PC_Network->setCurrentWidget(TS_Nodes);
    if (network.error && !ask_to_edit_unreadable(*network.error)) {
        // Closed once the showing is over, without the question about changes.
        QMetaObject::invokeMethod(
            this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
    }
}

bool TFMeter_Bus::ask_to_edit_unreadable(const std::string& reason)
{
    return prompter_.warning_yes_no(qt_text(reason) + kUnreadableQuestion, Prompter::Answer::No);
}

void TFMeter_Bus::TWClick()
{
    set_selection(TW->currentItem());
}

void TFMeter_Bus::set_selection(QTreeWidgetItem* item)
{
    const TreePlace place = tree_place(NODE_ORIG, item);
    IND_NODO = place.node;
    IND_VAR = place.variable;
    NODE_ID = place.node_item;
    SELECT_NODE = place.node >= 0 ? item : nullptr;
    Aggiorna_Label();
    CB_Var_ToDChange();
    CB_Var_DimChange();
    if (IND_VAR >= 0)
        PC_Network->setCurrentWidget(TS_Variables);
    else if (IND_NODO >= 0)
        PC_Network->setCurrentWidget(TS_Nodes);
}

void TFMeter_Bus::Aggiorna_Label()
{
    update_buttons();
    if (IND_NODO < 0) {
        clear_node_page();
        clear_variable_page();
        return;
    }
    const TNodo& node = Nodi_List[static_cast<std::size_t>(IND_NODO)];
    show_node(node);
    if (IND_VAR < 0)
        show_new_variable_defaults();
    else
        show_variable(node.Var_List[static_cast<std::size_t>(IND_VAR)]);
    Sposta_Oggetti_Var(node.Var_List_Type);
}

void TFMeter_Bus::changed()
{
    Is_Change = true;
    NODE_ORIG->setExpanded(true);
}

void TFMeter_Bus::LbButton2Click()
{
    const auto written = write_network(files_.File_MBus, Nodi_List);
    if (!written) {
        prompter_.error(qt_text(written.error()));
        return;
    }
    Is_Change = false;
    accept();
}

void TFMeter_Bus::done(int result)
{
    QDialog::done(result);
    // Closing discards the list; the next showing reads the file again.
    clear_tree();
    Nodi_List.clear();
    set_selection(nullptr);
}

void TFMeter_Bus::reject()
{
    if (Is_Change && !prompter_.confirm_yes_no(text(350), Prompter::Answer::No))
        return;
    QDialog::reject();
}

void TFMeter_Bus::Btn_ImportNet_Click()
{
    const auto chosen = prompter_.open_file(text(290), to_qstring(files_.File_MBus.parent_path().parent_path()),
                                            "XML File (*.xml)");
    if (!chosen)
        return;
    // Only a network the editor can read replaces the configuration's file.
    const auto file = to_path(*chosen);
    const auto bytes = read_whole_file(file, kXmlFileLimit);
    const std::optional<std::string> error =
        bytes ? parse_network_for_editor(*bytes, file.string()).error : bytes.error();
    if (error) {
        prompter_.error(qt_text(*error));
        return;
    }
    if (name_exists(files_.File_MBus) && !prompter_.confirm_yes_no(text(326), Prompter::Answer::No))
        return;
    const auto copied = write_file_safely(files_.File_MBus, *bytes);
    if (!copied) {
        prompter_.error(qt_text(copied.error()));
        return;
    }
    load_network();
}

} // namespace tessaril
