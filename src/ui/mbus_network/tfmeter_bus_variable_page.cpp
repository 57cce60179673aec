// The network editor's variable page: its controls and their two layouts, the
// fields that follow each other, showing a variable, and the variable button
// that adds or modifies one.

#include "ui/mbus_network/tfmeter_bus.h"

#include "core/common/integer_text.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/value_lists.h"
#include "io/shell/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/mbus_network/left_opening_combo.h"
#include "ui/mbus_network/list_choice.h"
#include "ui/mbus_network/named_widget.h"
#include "ui/mbus_network/meter_bus_tree.h"
#include "ui/mbus_network/tfbacnet_eng_unit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <algorithm>

namespace tessaril {
namespace {

// Extra room of the widened drop-down lists beyond their widest text.
constexpr int kVifeListExtra = 65;
constexpr int kOtherListExtra = 30;
// The wide lists show this many characters in their box; the rest in the drop-down.
constexpr int kWideListLength = 24;

// The unit text used when the page is cleared and when no unit can be derived from the page.
QString no_unit_text()
{
    return QString::number(kNoUnits);
}

} // namespace

// Builds the variable page's controls as children of the page, named like the node page's. The
// unit edit and its "..." button share one inner row.
QWidget* TFMeter_Bus::make_variable_page()
{
    auto* page = new QWidget(this);
    page->setObjectName("TS_Variables");
    const auto label = [page](const char* name) { return named<QLabel>(page, name); };
    CB_Var_En = named<QCheckBox>(page, "CB_Var_En");
    L_New_Var_Desc = label("L_New_Var_Desc");
    E_New_Var_Desc = named<QLineEdit>(page, "E_New_Var_Desc");
    L_Var_ToD = label("L_Var_ToD");
    CB_Var_ToD = named<LeftOpeningCombo>(page, "CB_Var_ToD");
    L_VIF_ASCII = label("L_VIF_ASCII");
    E_VIF_ASCII = named<QLineEdit>(page, "E_VIF_ASCII");
    L_Var_FF = label("L_Var_FF");
    CB_Var_FF = named<QComboBox>(page, "CB_Var_FF");
    L_Var_Dim = label("L_Var_Dim");
    CB_Var_Dim = named<QComboBox>(page, "CB_Var_Dim");
    L_Length = label("L_Length");
    E_Length = named<QLineEdit>(page, "E_Length");
    L_Var_Unit = label("L_Var_Unit");
    CB_Var_Unit = named<QComboBox>(page, "CB_Var_Unit");
    L_Sto_Num = label("L_Sto_Num");
    E_Sto_Num = named<QLineEdit>(page, "E_Sto_Num");
    L_Tariff = label("L_Tariff");
    E_Tariff = named<QLineEdit>(page, "E_Tariff");
    L_VIFE = label("L_VIFE");
    CB_VIFE = named<LeftOpeningCombo>(page, "CB_VIFE");
    CB_BCDtoINT = named<QCheckBox>(page, "CB_BCDtoINT");
    L_Position = label("L_Position");
    E_Position = named<QLineEdit>(page, "E_Position");
    L_BACnet_EngUnit = label("L_BACnet_EngUnit");
    auto* unit = named<QWidget>(page, "P_BACnet_EngUnit");
    E_BACnet_EngUnit = named<QLineEdit>(unit, "E_BACnet_EngUnit");
    Btn_BACnet_Eng_Unit = named<QToolButton>(unit, "Btn_BACnet_Eng_Unit");
    auto* unit_row = new QHBoxLayout(unit);
    unit_row->setContentsMargins(0, 0, 0, 0);
    unit_row->addWidget(E_BACnet_EngUnit);
    unit_row->addWidget(Btn_BACnet_Eng_Unit);
    Btn_BACnet_Eng_Unit->setText("...");
    // The dialog filters the unit edit's events, so a double-click there opens the unit dialog
    // just as the button does.
    E_BACnet_EngUnit->installEventFilter(this);
    L_BACnet_DataType = label("L_BACnet_DataType");
    CB_BACnet_DataType = named<QComboBox>(page, "CB_BACnet_DataType");
    L_PostOpe = label("L_PostOpe");
    CB_PostOpe = named<QComboBox>(page, "CB_PostOpe");
    btn_Add_Var = named<QPushButton>(page, "btn_Add_Var");
    btn_Add_Var->setAutoDefault(false);
    // The two wide lists keep their closed box to kWideListLength characters. Longer entries are
    // read in the drop-down, which Select_Width_ComboBox widens later.
    for (QComboBox* wide : {CB_Var_ToD, CB_VIFE}) {
        wide->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        wide->setMinimumContentsLength(kWideListLength);
    }

    // Top to bottom; each row says whether a "By Type" and a "By Position" variable use it.
    variable_rows_ = {
        {nullptr, CB_Var_En, 308, true, true},
        {L_New_Var_Desc, E_New_Var_Desc, 309, true, true},
        {L_Var_ToD, CB_Var_ToD, 310, true, false},
        {L_VIF_ASCII, E_VIF_ASCII, 311, true, false},
        {L_Var_FF, CB_Var_FF, 312, true, false},
        {L_Var_Dim, CB_Var_Dim, 313, true, true},
        {L_Length, E_Length, 314, true, true},
        {L_Var_Unit, CB_Var_Unit, 315, true, false},
        {L_Sto_Num, E_Sto_Num, 316, true, false},
        {L_Tariff, E_Tariff, 317, true, false},
        {L_VIFE, CB_VIFE, 318, true, false},
        {nullptr, CB_BCDtoINT, 319, true, true},
        {L_Position, E_Position, 320, false, true},
        {L_BACnet_EngUnit, unit, 321, true, true},
        {L_BACnet_DataType, CB_BACnet_DataType, 322, false, true},
        {L_PostOpe, CB_PostOpe, 323, true, true},
    };
    // make_form builds the form from the rows. The static_cast below relies on make_form having
    // given the page a QVBoxLayout.
    variable_form_ = make_form(page, variable_rows_);
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    column->addWidget(btn_Add_Var, 0, Qt::AlignRight);
    column->addStretch();
    return page;
}

// currentIndexChanged also fires when show_variable sets a list, whereas activated fires only on
// the user's choice. Because of that, showing a stored variable toggles the enabled edits but
// never overwrites its stored unit.
void TFMeter_Bus::connect_variable_page()
{
    connect(CB_Var_ToD, &QComboBox::currentIndexChanged, this, &TFMeter_Bus::CB_Var_ToDChange);
    connect(CB_Var_ToD, &QComboBox::activated, this, &TFMeter_Bus::CB_Var_ToDSelect);
    // The VIFE, data-type and post-operation lists all lead to CB_VIFESelect, which acts only
    // while the type of data is kTypeInVife.
    for (QComboBox* box : {CB_VIFE, CB_BACnet_DataType, CB_PostOpe})
        connect(box, &QComboBox::activated, this, &TFMeter_Bus::CB_VIFESelect);
    connect(CB_Var_Dim, &QComboBox::currentIndexChanged, this, &TFMeter_Bus::CB_Var_DimChange);
    connect(Btn_BACnet_Eng_Unit, &QToolButton::clicked, this,
            &TFMeter_Bus::E_BACnet_EngUnitDblClick);
}

// lists_filled_ makes this run once per dialog, so showing the dialog again does not add duplicate
// entries. The cut-after list gets the numbers 1 to kMaxCutAfterFrames.
void TFMeter_Bus::fill_lists()
{
    if (lists_filled_)
        return;
    lists_filled_ = true;
    const std::pair<QComboBox*, std::span<const std::string_view>> lists[] = {
        {CB_NS_VarType, node_state_kind_list()},  {CB_Swap_IN, swap_ident_list()},
        {CB_Var_Type, var_list_type_list()},      {CB_Var_ToD, type_of_data_list()},
        {CB_Var_FF, function_list()},             {CB_Var_Dim, dimension_list()},
        {CB_Var_Unit, unit_list()},               {CB_VIFE, vife_list()},
        {CB_BACnet_DataType, bacnet_data_type_list()}, {CB_PostOpe, post_operation_list()},
    };
    for (const auto& [box, texts] : lists)
        fill_choices(box, texts);
    QStringList frames;
    for (int count = 1; count <= kMaxCutAfterFrames; ++count)
        frames << QString::number(count);
    CB_Cut_After->addItems(frames);
    // The layout is activated before the widths are measured, so box->width() is the laid-out
    // width and not a default.
    layout()->activate();
    Select_Width_ComboBox(CB_Var_ToD, kOtherListExtra);
    Select_Width_ComboBox(CB_VIFE, kVifeListExtra);
}

// Widens only the drop-down view, never the closed box. For example, with the widest text 200,
// extra 30 and a 17-pixel scroll bar, 242 is needed. A 250-wide box leaves 233, so the view gets
// at least 242, or 259 when there are more items than maxVisibleItems.
void TFMeter_Bus::Select_Width_ComboBox(QComboBox* box, int extra)
{
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    int needed = widest + 12 + extra;
    const int scroll_bar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (box->width() - scroll_bar >= needed)
        return;
    if (box->count() > box->maxVisibleItems())
        needed += scroll_bar;
    box->view()->setMinimumWidth(needed);
}

// Any list type other than kByPosition gives the By Type layout. Each row is shown or hidden by
// its flag for that layout, and variable_layout_ records which layout is shown for the unit and
// input code.
void TFMeter_Bus::Sposta_Oggetti_Var(std::uint8_t var_list_type)
{
    variable_layout_ = var_list_type == kByPosition ? kByPosition : kByType;
    for (const PageRow& row : variable_rows_)
        variable_form_->setRowVisible(row.field,
                                      variable_layout_ == kByPosition ? row.by_position : row.by_type);
}

// Resets only the unit, data type and post-operation fields; the other fields keep what they show.
void TFMeter_Bus::clear_variable_page()
{
    E_BACnet_EngUnit->setText(no_unit_text());
    CB_BACnet_DataType->setCurrentIndex(kDataTypeAnalogInput);
    CB_PostOpe->setCurrentIndex(kPostOperationNone);
}

// A new variable is shown with TVariabile{} defaults, through the same path as a stored one.
void TFMeter_Bus::show_new_variable_defaults()
{
    show_variable(TVariabile{});
}

void TFMeter_Bus::show_variable(const TVariabile& variable)
{
    CB_Var_En->setChecked(variable.Enable);
    E_New_Var_Desc->setText(qt_text(variable.Description));
    show_choice(CB_Var_ToD, variable.Type_Of_Data);
    E_VIF_ASCII->setText(qt_text(variable.VIF_ASCII));
    show_choice(CB_Var_FF, variable.Function_Field);
    show_choice(CB_Var_Dim, variable.Dimension);
    E_Length->setText(QString::number(variable.Length));
    show_choice(CB_Var_Unit, variable.Unita);
    E_Sto_Num->setText(QString::number(variable.Storage_Number));
    E_Tariff->setText(QString::number(variable.Tariff));
    show_choice(CB_VIFE, variable.VIFE);
    CB_BCDtoINT->setChecked(variable.BCDtoINT);
    E_Position->setText(QString::number(variable.Position));
    E_BACnet_EngUnit->setText(QString::number(variable.BACnet_EngUnit));
    show_choice(CB_BACnet_DataType, variable.BACnet_DataType);
    show_choice(CB_PostOpe, variable.Post_Operation);
}

// The number fields are passed as raw text for the rules to parse. A list with no choice falls
// back to `kept`, and by_position follows the layout now shown.
VariablePageInput TFMeter_Bus::variable_page_input(const TVariabile& kept) const
{
    VariablePageInput page;
    page.storage_text = E_Sto_Num->text().toStdString();
    page.tariff_text = E_Tariff->text().toStdString();
    page.length_text = E_Length->text().toStdString();
    page.position_text = E_Position->text().toStdString();
    page.unit_text = E_BACnet_EngUnit->text().toStdString();
    page.type_of_data = chosen_or(CB_Var_ToD, kept.Type_Of_Data);
    page.dimension = chosen_or(CB_Var_Dim, kept.Dimension);
    page.vife = chosen_or(CB_VIFE, static_cast<std::int32_t>(kept.VIFE));
    page.bacnet_data_type = chosen_or(CB_BACnet_DataType, static_cast<std::int32_t>(kept.BACnet_DataType));
    page.post_operation = chosen_or(CB_PostOpe, static_cast<std::int32_t>(kept.Post_Operation));
    page.by_position = variable_layout_ == kByPosition;
    return page;
}

// The number lambda gives 0 when parsing fails. The casts narrow each value to its field's type,
// for example the position to one byte.
TVariabile TFMeter_Bus::variable_from_page(TVariabile variable) const
{
    // Called once the page passed its checks, so the numbers read.
    const auto number = [](const QLineEdit* edit) {
        return parse_int64(edit->text().toStdString()).value_or(0);
    };
    variable.Enable = CB_Var_En->isChecked();
    variable.Description = E_New_Var_Desc->text().toStdString();
    variable.Type_Of_Data = chosen_or(CB_Var_ToD, variable.Type_Of_Data);
    variable.Function_Field = chosen_or(CB_Var_FF, variable.Function_Field);
    variable.Dimension = chosen_or(CB_Var_Dim, variable.Dimension);
    variable.Unita = chosen_or(CB_Var_Unit, variable.Unita);
    variable.Storage_Number = static_cast<std::uint32_t>(number(E_Sto_Num));
    variable.Tariff = static_cast<std::int32_t>(number(E_Tariff));
    variable.VIFE = chosen_or(CB_VIFE, variable.VIFE);
    variable.BCDtoINT = CB_BCDtoINT->isChecked();
    // The length is read with its own helper and gives 0 when it does not read.
    variable.Length = int32_or(E_Length->text().toStdString(), 0);
    variable.VIF_ASCII = E_VIF_ASCII->text().toStdString();
    variable.Position = static_cast<std::uint8_t>(number(E_Position));
    variable.BACnet_EngUnit = static_cast<std::uint16_t>(number(E_BACnet_EngUnit));
    variable.BACnet_DataType = chosen_or(CB_BACnet_DataType, variable.BACnet_DataType);
    variable.Post_Operation = chosen_or(CB_PostOpe, variable.Post_Operation);
    return variable;
}

// The ASCII VIF edit is enabled only for the VIF-ASCII type of data.
void TFMeter_Bus::CB_Var_ToDChange()
{
    E_VIF_ASCII->setEnabled(CB_Var_ToD->currentIndex() == kTypeVifAscii);
}

// The length edit is enabled only for the variable-length dimension.
void TFMeter_Bus::CB_Var_DimChange()
{
    E_Length->setEnabled(CB_Var_Dim->currentIndex() == kDimensionVariableLength);
}

// In the By Type layout the unit is derived from the type of data and the VIFE choice. In the By
// Position layout it is set to the no-unit text.
void TFMeter_Bus::CB_Var_ToDSelect()
{
    const bool type_shown = variable_layout_ == kByType;
    E_BACnet_EngUnit->setText(
        type_shown ? QString::number(Found_BACnet_EngUnits(CB_Var_ToD->currentIndex(), CB_VIFE->currentIndex()))
                   : no_unit_text());
}

// Acts only while the type of data is kTypeInVife. A change of data type or post-operation also
// recomputes the unit from the VIFE choice.
void TFMeter_Bus::CB_VIFESelect()
{
    if (CB_Var_ToD->currentIndex() != kTypeInVife)
        return;
    const bool vife_shown = variable_layout_ == kByType;
    E_BACnet_EngUnit->setText(
        vife_shown ? QString::number(Found_BACnet_EngUnits(kTypeInVife, CB_VIFE->currentIndex()))
                   : no_unit_text());
}

// Returns true so the double-click is consumed and goes no further to the edit. Every other event
// is handled as usual.
bool TFMeter_Bus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == E_BACnet_EngUnit && event->type() == QEvent::MouseButtonDblClick) {
        E_BACnet_EngUnitDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog opens on the current text. Only OK replaces it; Cancel keeps the old unit.
void TFMeter_Bus::E_BACnet_EngUnitDblClick()
{
    eng_unit_->prepare(E_BACnet_EngUnit->text());
    if (eng_unit_->exec() == QDialog::Accepted)
        E_BACnet_EngUnit->setText(eng_unit_->selected_unit());
}

// Does nothing unless a node is selected. The variable is copied out before the checks, so a
// refused entry changes nothing. A modify relabels SELECT_NODE and replaces the stored variable;
// an add appends it through the tree code, which keeps the items in step with the list.
void TFMeter_Bus::btn_Add_VarClick()
{
    if (IND_NODO < 0)
        return;
    TNodo& node = Nodi_List[static_cast<std::size_t>(IND_NODO)];
    const bool modify = IND_VAR >= 0;
    TVariabile variable = modify ? node.Var_List[static_cast<std::size_t>(IND_VAR)] : TVariabile{};
    if (const auto refused = Controllo_Dati_New_Var(variable_page_input(variable))) {
        prompter_.error(text(*refused));
        return;
    }
    variable = variable_from_page(std::move(variable));
    if (modify) {
        SELECT_NODE->setText(0, variable_label(qt_text(variable.Description)));
        node.Var_List[static_cast<std::size_t>(IND_VAR)] = std::move(variable);
    } else {
        append_variable(std::move(variable));
    }
    changed();
}

} // namespace tessaril
