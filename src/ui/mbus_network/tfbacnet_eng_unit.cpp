/*
 * Shows a unit number and its name, and lets the user replace it by choosing a quantity group and
 * a unit in two lists. The widgets exist only after build, which runs on the first showing.
 * prepare forces that build, writes the given text and names it in Label5. Each showing refills
 * the unit list from the group combo, whose index is kept between showings because the combo is
 * built only once. Btn_Select_Eng_Unit turns the two combo indices into a unit number and writes
 * it back. OK and Cancel only accept or reject, and the caller reads selected_unit.
 */
#include "ui/mbus_network/tfbacnet_eng_unit.h"

#include "core/common/integer_text.h"
#include "core/mbus_network/editor_messages.h"
#include "core/mbus_network/unit_catalogue.h"
#include "core/shell/catalogue.h"
#include "io/common/qt_text.h"
#include "ui/common/dialog_frame.h"
#include "ui/common/title_panel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaril {
namespace {

// A text that is not a unit number names no unit.
constexpr std::int32_t kNoUnit = -1;

} // namespace

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(const Catalogue& catalogue, std::string_view software_code,
                                     QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), software_code_(qt_text(software_code))
{
    setObjectName("FBACnet_Eng_Unit");
    // The caption is registered before the widgets exist, so Set_Lang can apply it at once.
    texts_.title(this, kMsgEngUnitCaption);
    Set_Lang();
}

void TFBACnet_Eng_Unit::build()
{
    // frame_dialog supplies the title panel, the OK and Cancel buttons and the body layout at the
    // fixed client size.
    const DialogFrame frame = frame_dialog(*this, kClientWidth, kClientHeight, software_code_);
    P_Title = frame.title;
    Btn_OK = frame.ok;
    Btn_Cancel = frame.cancel;
    const auto make_label = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        return label;
    };
    L_Selected_EU = make_label("L_Selected_EU");
    Label5 = make_label("Label5");
    L_New_EU = make_label("L_New_EU");
    L_Select_Type = make_label("L_Select_Type");
    L_Select_Unit = make_label("L_Select_Unit");
    E_Selected_EU = new QLineEdit(this);
    E_Selected_EU->setObjectName("E_Selected_EU");
    E_Selected_EU->setFixedWidth(70);
    CB_Select_Type = new QComboBox(this);
    CB_Select_Type->setObjectName("CB_Select_Type");
    // The group combo follows the order of quantity_groups, so a combo index doubles as a group
    // index in CB_Select_TypeSelect and unit_of_group_entry.
    for (const QuantityGroup& group : quantity_groups())
        CB_Select_Type->addItem(qt_text(group.name));
    CB_Select_Unit = new QComboBox(this);
    CB_Select_Unit->setObjectName("CB_Select_Unit");
    Btn_Select_Eng_Unit = new QPushButton(this);
    Btn_Select_Eng_Unit->setObjectName("Btn_Select_Eng_Unit");
    // Without autoDefault the button does not become the dialog's default when it has focus, so
    // Enter is not taken by it.
    Btn_Select_Eng_Unit->setAutoDefault(false);
    lay_out(frame.body);
    // activated fires only on a user's choice, not on a change made in code, so showEvent refills
    // the unit list itself.
    connect(CB_Select_Type, &QComboBox::activated, this, &TFBACnet_Eng_Unit::CB_Select_TypeSelect);
    connect(Btn_Select_Eng_Unit, &QPushButton::clicked, this,
            &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QWidget*, int> captions[] = {
        {P_Title->L_SW_Desc, kMsgEngUnitSubtitle}, {Btn_OK, kMsgEngUnitOk},
        {Btn_Cancel, kMsgEngUnitCancel},          {L_Selected_EU, kMsgSelectedEngUnit},
        {L_New_EU, kMsgNewEngUnit},               {L_Select_Type, kMsgSelectUnitType},
        {L_Select_Unit, kMsgSelectUnit},          {Btn_Select_Eng_Unit, kMsgSelectEngUnit}};
    // These pairs are only registered here; the Set_Lang call below writes the texts into the
    // controls that now exist.
    for (const auto& [control, message] : captions)
        texts_.show(control, message);
    Set_Lang();
}

void TFBACnet_Eng_Unit::lay_out(QVBoxLayout* body)
{
    auto* selected = new QHBoxLayout;
    selected->setSpacing(8);
    selected->addWidget(L_Selected_EU);
    selected->addWidget(E_Selected_EU);
    // The stretch gives the unit name all remaining width in the row.
    selected->addWidget(Label5, 1);

    auto* rule = new QFrame(this);
    rule->setObjectName("B_Rule");
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(8);
    lists->setVerticalSpacing(6);
    lists->addWidget(L_Select_Type, 0, 0);
    lists->addWidget(CB_Select_Type, 0, 1);
    lists->addWidget(L_Select_Unit, 1, 0);
    lists->addWidget(CB_Select_Unit, 1, 1);
    lists->setColumnStretch(1, 1);

    body->setSpacing(8);
    body->addLayout(selected);
    body->addWidget(rule);
    body->addWidget(L_New_EU);
    body->addLayout(lists);
    body->addWidget(Btn_Select_Eng_Unit);
    body->addStretch();
}

void TFBACnet_Eng_Unit::Set_Lang()
{
    apply_texts();
}

void TFBACnet_Eng_Unit::prepare(const QString& unit_text)
{
    // prepare may run before the first showing, and until build runs E_Selected_EU is still null.
    ensure_built();
    E_Selected_EU->setText(unit_text);
    // A text that does not parse as a number gives kNoUnit, so the name shown is the one for no
    // unit.
    show_unit_name(int32_or(unit_text.toStdString(), kNoUnit));
}

QString TFBACnet_Eng_Unit::selected_unit() const
{
    return E_Selected_EU->text();
}

void TFBACnet_Eng_Unit::show_unit_name(int unit)
{
    Label5->setText("-> " + qt_text(Desc_Unit(unit)));
}

void TFBACnet_Eng_Unit::showEvent(QShowEvent* event)
{
    // The unit list is refilled before the base showing, so it matches the group chosen last.
    CB_Select_TypeSelect();
    QDialog::showEvent(event);
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect()
{
    CB_Select_Unit->clear();
    const auto groups = quantity_groups();
    const int group = CB_Select_Type->currentIndex();
    // With an empty group combo the index is -1 and the unit list stays empty.
    if (group < 0 || group >= static_cast<int>(groups.size()))
        return;
    for (const std::uint16_t unit : groups[static_cast<std::size_t>(group)].units)
        CB_Select_Unit->addItem(qt_text(unit_list_text(unit)));
    CB_Select_Unit->setCurrentIndex(0);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick()
{
    // The number comes from the two indices, not from the shown text, so the unit list's order
    // must match group.units.
    const std::int32_t unit =
        unit_of_group_entry(CB_Select_Type->currentIndex(), CB_Select_Unit->currentIndex());
    // The unit is written back as a decimal number, the same form prepare parses.
    E_Selected_EU->setText(QString::number(unit));
    show_unit_name(unit);
}

} // namespace tessaril
