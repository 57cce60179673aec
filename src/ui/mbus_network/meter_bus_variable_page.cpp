/*
 * Builds the variable page as one form row per field and lets Sposta_Oggetti_Var hide the rows
 * that a "By Type" or "By Position" variable does not use; rows_ holds each row's caption message
 * and its visibility in both layouts. show_variable copies a TVariabile into the controls and
 * input reads them back into a VariablePageInput, falling back to the kept variable for a box with
 * no current item. Changing the type of data or the dimension enables the field that depends on
 * it, and a user's choice of type of data, or of VIFE, data type or post operation while the type
 * is kTypeInVife, resets the engineering unit. fill_lists fills the boxes once and forces the
 * window's layout before widening the long drop-downs.
 */
#include "ui/mbus_network/meter_bus_variable_page.h"

#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/editor_messages.h"
#include "core/mbus_network/value_lists.h"
#include "io/common/qt_text.h"
#include "ui/common/window_texts.h"
#include "ui/mbus_network/left_opening_combo.h"
#include "ui/mbus_network/list_choice.h"
#include "ui/mbus_network/named_widget.h"
#include "ui/mbus_network/tfbacnet_eng_unit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaril {
namespace {

// Extra room of the widened drop-down lists beyond their widest text.
constexpr int kVifeListExtra = 65;
// The type-of-data list gets this smaller margin; the VIFE list gets kVifeListExtra.
constexpr int kOtherListExtra = 30;
// The wide lists show this many characters in their box; the rest in the drop-down.
constexpr int kWideListLength = 24;

QString no_unit_text()
{
    // The unit field's text for kNoUnits, used by clear and whenever the By Position layout resets
    // the unit.
    return QString::number(kNoUnits);
}

} // namespace

MeterBusVariablePage::MeterBusVariablePage(WindowTexts& texts, QWidget* parent) : QWidget(parent)
{
    setObjectName("TS_Variables");
    // make_controls must run before rows_ is built, since the rows hold the pointers it sets; the
    // widget it returns stands as the unit row's field.
    QWidget* unit = make_controls();
    // Top to bottom; each row says whether a "By Type" and a "By Position" variable use it.
    rows_ = {
        {nullptr, CB_Var_En, kMsgEnableVariable, true, true},
        {L_New_Var_Desc, E_New_Var_Desc, kMsgVariableDescription, true, true},
        {L_Var_ToD, CB_Var_ToD, kMsgTypeOfData, true, false},
        {L_VIF_ASCII, E_VIF_ASCII, kMsgVifAscii, true, false},
        {L_Var_FF, CB_Var_FF, kMsgFunctionField, true, false},
        {L_Var_Dim, CB_Var_Dim, kMsgDimension, true, true},
        {L_Length, E_Length, kMsgLength, true, true},
        {L_Var_Unit, CB_Var_Unit, kMsgUnit, true, false},
        {L_Sto_Num, E_Sto_Num, kMsgStorageNumber, true, false},
        {L_Tariff, E_Tariff, kMsgTariff, true, false},
        {L_VIFE, CB_VIFE, kMsgVife, true, false},
        {nullptr, CB_BCDtoINT, kMsgBcdToInteger, true, true},
        {L_Position, E_Position, kMsgPosition, false, true},
        {L_BACnet_EngUnit, unit, kMsgBacnetEngUnit, true, true},
        {L_BACnet_DataType, CB_BACnet_DataType, kMsgBacnetDataType, false, true},
        {L_PostOpe, CB_PostOpe, kMsgPostOperation, true, true},
    };
    // A row with a label gets its caption on the label; a check box row has no label and gets it
    // on the field itself.
    for (const PageRow& row : rows_)
        texts.show(row.label ? static_cast<QWidget*>(row.label) : row.field, row.message);
    // The form takes rows_ in order, so the order of rows_ is the page's top-to-bottom order.
    make_form(rows_);
    // Sposta_Oggetti_Var is not called here, so every row stays visible until a layout is chosen.
    connect_fields();
}

QWidget* MeterBusVariablePage::make_controls()
{
    const auto label = [this](const char* name) { return named<QLabel>(this, name); };
    CB_Var_En = named<QCheckBox>(this, "CB_Var_En");
    L_New_Var_Desc = label("L_New_Var_Desc");
    E_New_Var_Desc = named<QLineEdit>(this, "E_New_Var_Desc");
    L_Var_ToD = label("L_Var_ToD");
    CB_Var_ToD = named<LeftOpeningCombo>(this, "CB_Var_ToD");
    L_VIF_ASCII = label("L_VIF_ASCII");
    E_VIF_ASCII = named<QLineEdit>(this, "E_VIF_ASCII");
    L_Var_FF = label("L_Var_FF");
    CB_Var_FF = named<QComboBox>(this, "CB_Var_FF");
    L_Var_Dim = label("L_Var_Dim");
    CB_Var_Dim = named<QComboBox>(this, "CB_Var_Dim");
    L_Length = label("L_Length");
    E_Length = named<QLineEdit>(this, "E_Length");
    L_Var_Unit = label("L_Var_Unit");
    CB_Var_Unit = named<QComboBox>(this, "CB_Var_Unit");
    L_Sto_Num = label("L_Sto_Num");
    E_Sto_Num = named<QLineEdit>(this, "E_Sto_Num");
    L_Tariff = label("L_Tariff");
    E_Tariff = named<QLineEdit>(this, "E_Tariff");
    L_VIFE = label("L_VIFE");
    CB_VIFE = named<LeftOpeningCombo>(this, "CB_VIFE");
    CB_BCDtoINT = named<QCheckBox>(this, "CB_BCDtoINT");
    L_Position = label("L_Position");
    E_Position = named<QLineEdit>(this, "E_Position");
    L_BACnet_EngUnit = label("L_BACnet_EngUnit");
    // The unit field and its button share one margin-free row widget, so the pair sits in a single
    // form row like one field.
    auto* unit = named<QWidget>(this, "P_BACnet_EngUnit");
    E_BACnet_EngUnit = named<QLineEdit>(unit, "E_BACnet_EngUnit");
    Btn_BACnet_Eng_Unit = named<QToolButton>(unit, "Btn_BACnet_Eng_Unit");
    auto* unit_row = new QHBoxLayout(unit);
    unit_row->setContentsMargins(0, 0, 0, 0);
    unit_row->addWidget(E_BACnet_EngUnit);
    unit_row->addWidget(Btn_BACnet_Eng_Unit);
    Btn_BACnet_Eng_Unit->setText("...");
    // QLineEdit has no double-click signal, so the page's event filter catches double-clicks on
    // the unit field.
    E_BACnet_EngUnit->installEventFilter(this);
    L_BACnet_DataType = label("L_BACnet_DataType");
    CB_BACnet_DataType = named<QComboBox>(this, "CB_BACnet_DataType");
    L_PostOpe = label("L_PostOpe");
    CB_PostOpe = named<QComboBox>(this, "CB_PostOpe");
    btn_Add_Var = named<QPushButton>(this, "btn_Add_Var");
    btn_Add_Var->setAutoDefault(false);
    // The two long lists show kWideListLength characters in the closed box however long their
    // items are, and open at most kListRows rows; their drop-downs are widened in fill_lists.
    for (QComboBox* wide : {CB_Var_ToD, CB_VIFE}) {
        wide->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        wide->setMinimumContentsLength(kWideListLength);
        wide->setMaxVisibleItems(kListRows);
    }
    return unit;
}

// form_ is kept because Sposta_Oggetti_Var shows and hides its rows by field.
void MeterBusVariablePage::make_form(const std::vector<PageRow>& rows)
{
    form_ = new QFormLayout;
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form_->setVerticalSpacing(5);
    for (const PageRow& row : rows) {
        // A row without a label spans both columns.
        if (row.label)
            form_->addRow(row.label, row.field);
        else
            form_->addRow(row.field);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(form_);
    column->addWidget(btn_Add_Var, 0, Qt::AlignRight);
    // The stretch keeps the rows at the top when some are hidden.
    column->addStretch();
}

void MeterBusVariablePage::connect_fields()
{
    // currentIndexChanged also fires when show_variable sets the box, so the VIF ASCII field's
    // enabled state follows every change; activated fires only on a user's choice, so only that
    // resets the engineering unit.
    connect(CB_Var_ToD, &QComboBox::currentIndexChanged, this, &MeterBusVariablePage::CB_Var_ToDChange);
    connect(CB_Var_ToD, &QComboBox::activated, this, &MeterBusVariablePage::CB_Var_ToDSelect);
    for (QComboBox* box : {CB_VIFE, CB_BACnet_DataType, CB_PostOpe})
        connect(box, &QComboBox::activated, this, &MeterBusVariablePage::CB_VIFESelect);
    connect(CB_Var_Dim, &QComboBox::currentIndexChanged, this, &MeterBusVariablePage::CB_Var_DimChange);
    // The button and a double-click on the field open the same dialog.
    connect(Btn_BACnet_Eng_Unit, &QToolButton::clicked, this,
            &MeterBusVariablePage::E_BACnet_EngUnitDblClick);
}

void MeterBusVariablePage::fill_lists()
{
    // The flag makes later calls return at once, so every showing can call this and only the first
    // fills the boxes.
    if (lists_filled_)
        return;
    lists_filled_ = true;
    const std::pair<QComboBox*, std::span<const std::string_view>> lists[] = {
        {CB_Var_ToD, type_of_data_list()},  {CB_Var_FF, function_list()},
        {CB_Var_Dim, dimension_list()},     {CB_Var_Unit, unit_list()},
        {CB_VIFE, vife_list()},             {CB_BACnet_DataType, bacnet_data_type_list()},
        {CB_PostOpe, post_operation_list()},
    };
    for (const auto& [box, texts] : lists)
        fill_choices(box, texts);
    // Activating the window's layout gives the boxes their real widths now, before
    // Select_Width_ComboBox compares them with the texts.
    window()->layout()->activate();
    Select_Width_ComboBox(CB_Var_ToD, kOtherListExtra);
    Select_Width_ComboBox(CB_VIFE, kVifeListExtra);
}

void MeterBusVariablePage::Select_Width_ComboBox(QComboBox* box, int extra)
{
    // E.g. widest text 200 px, extra 30: needed is 242; with a 16 px scroll bar a 250 px box has
    // 234 to spare, so the drop-down is widened, to 258 if the list has more items than it shows
    // at once.
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    int needed = widest + 12 + extra;
    const int scroll_bar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A box already wide enough, allowing for a scroll bar, keeps its usual drop-down width.
    if (box->width() - scroll_bar >= needed)
        return;
    // Only a list longer than its visible rows scrolls, so only then is the scroll bar's width
    // added.
    if (box->count() > box->maxVisibleItems())
        needed += scroll_bar;
    // Only the open drop-down is widened; the closed box keeps its size.
    box->view()->setMinimumWidth(needed);
}

void MeterBusVariablePage::Sposta_Oggetti_Var(std::uint8_t var_list_type)
{
    // Any value but kByPosition is taken as kByType, so layout_ holds one of the two.
    layout_ = var_list_type == kByPosition ? kByPosition : kByType;
    // A hidden row hides its label with its field.
    for (const PageRow& row : rows_)
        form_->setRowVisible(row.field, layout_ == kByPosition ? row.by_position : row.by_type);
}

void MeterBusVariablePage::clear()
{
    // Only these three fields are reset; the others keep what they showed.
    E_BACnet_EngUnit->setText(no_unit_text());
    CB_BACnet_DataType->setCurrentIndex(kDataTypeAnalogInput);
    CB_PostOpe->setCurrentIndex(kPostOperationNone);
}

void MeterBusVariablePage::show_variable(const TVariabile& variable)
{
    // Number fields are written in decimal; boxes are set through show_choice.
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

// Number fields go across as raw text, for the rule that takes the VariablePageInput to check.
VariablePageInput MeterBusVariablePage::input(const TVariabile& kept) const
{
    VariablePageInput page;
    page.enable = CB_Var_En->isChecked();
    page.description = E_New_Var_Desc->text().toStdString();
    page.vif_ascii = E_VIF_ASCII->text().toStdString();
    page.storage_text = E_Sto_Num->text().toStdString();
    page.tariff_text = E_Tariff->text().toStdString();
    page.length_text = E_Length->text().toStdString();
    page.position_text = E_Position->text().toStdString();
    page.unit_text = E_BACnet_EngUnit->text().toStdString();
    // An empty box has current index -1; chosen_or then gives kept's value, as before fill_lists
    // has run.
    page.type_of_data = chosen_or(CB_Var_ToD, kept.Type_Of_Data);
    page.function_field = chosen_or(CB_Var_FF, kept.Function_Field);
    page.dimension = chosen_or(CB_Var_Dim, kept.Dimension);
    page.unita = chosen_or(CB_Var_Unit, kept.Unita);
    // These three are held in other widths in TVariabile and widened to std::int32_t for
    // chosen_or.
    page.vife = chosen_or(CB_VIFE, static_cast<std::int32_t>(kept.VIFE));
    page.bacnet_data_type = chosen_or(CB_BACnet_DataType, static_cast<std::int32_t>(kept.BACnet_DataType));
    page.post_operation = chosen_or(CB_PostOpe, static_cast<std::int32_t>(kept.Post_Operation));
    page.bcd_to_int = CB_BCDtoINT->isChecked();
    // Tells the rule which layout's fields the page showed.
    page.by_position = layout_ == kByPosition;
    return page;
}

void MeterBusVariablePage::CB_Var_ToDChange()
{
    // The index is compared with kTypeVifAscii directly, so the list's order must match those
    // constants.
    E_VIF_ASCII->setEnabled(CB_Var_ToD->currentIndex() == kTypeVifAscii);
}

void MeterBusVariablePage::CB_Var_DimChange()
{
    E_Length->setEnabled(CB_Var_Dim->currentIndex() == kDimensionVariableLength);
}

void MeterBusVariablePage::CB_Var_ToDSelect()
{
    // In the By Position layout the type and VIFE rows are hidden, so the unit is reset to
    // kNoUnits instead of being looked up.
    const bool type_shown = layout_ == kByType;
    // Found_BACnet_EngUnits takes the type-of-data and VIFE list indexes and gives the unit number
    // written into the field.
    E_BACnet_EngUnit->setText(
        type_shown ? QString::number(Found_BACnet_EngUnits(CB_Var_ToD->currentIndex(), CB_VIFE->currentIndex()))
                   : no_unit_text());
}

void MeterBusVariablePage::CB_VIFESelect()
{
    // Only when the type of data is kTypeInVife does the VIFE pick the unit; otherwise a VIFE,
    // data type or post-operation choice leaves the unit alone.
    if (CB_Var_ToD->currentIndex() != kTypeInVife)
        return;
    const bool vife_shown = layout_ == kByType;
    E_BACnet_EngUnit->setText(
        vife_shown ? QString::number(Found_BACnet_EngUnits(kTypeInVife, CB_VIFE->currentIndex()))
                   : no_unit_text());
}

bool MeterBusVariablePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == E_BACnet_EngUnit && event->type() == QEvent::MouseButtonDblClick) {
        E_BACnet_EngUnitDblClick();
        // Returning true keeps the line edit from also handling the double-click.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MeterBusVariablePage::E_BACnet_EngUnitDblClick()
{
    // eng_unit_ starts null and is set by use_unit_dialog, which must come first; the dialog gets
    // the field's current text before it opens.
    eng_unit_->prepare(E_BACnet_EngUnit->text());
    // The field changes only if the dialog is accepted; cancelling leaves it as it was.
    if (eng_unit_->exec() == QDialog::Accepted)
        E_BACnet_EngUnit->setText(eng_unit_->selected_unit());
}

} // namespace tessaril
