#pragma once
// The M-Bus network editor with its two small dialogs on a configuration folder
// of its own, the program's network clipboard and a scripted prompter; helpers
// that drive the controls as a user does.

#include "core/mbus_network/network_clipboard.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_writer.h"
#include "core/mbus_network/value_lists.h"
#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "scripted_prompter.h"
#include "ui/mbus_network/meter_bus_node_page.h"
#include "ui/mbus_network/meter_bus_tree.h"
#include "ui/mbus_network/meter_bus_variable_page.h"
#include "ui/mbus_network/tfbacnet_eng_unit.h"
#include "ui/mbus_network/tfmeter_bus.h"
#include "ui/mbus_network/tfnewidnode.h"
#include "widget_input.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tessaril::test {

// What is selected in the tree: nothing, a node, or a node's variable.
struct Selection {
    int node = -1;
    int variable = -1;
};

class MeterBusFixture : public testing::Test {
protected:
    MeterBusFixture()
        : files_(Set_Files(project("Boiler Room"))),
          editor_(std::make_unique<TFMeter_Bus>(catalogue_, files_, clipboard_, "DU52310", prompter_)),
          new_id_(std::make_unique<TFNewIDNode>(catalogue_, "DU52310", prompter_)),
          eng_unit_(std::make_unique<TFBACnet_Eng_Unit>(catalogue_, "DU52310"))
    {
        editor_->Use_Dialogs(*new_id_, *eng_unit_);
    }

    // A configuration folder `name` beside the first one.
    std::filesystem::path project(const std::string& name)
    {
        const auto folder = std::filesystem::path(temp_.path().toStdString()) / name;
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Makes another configuration the active one, as Open Configuration does.
    void switch_to(const std::string& name) { files_ = Set_Files(project(name)); }

    TFMeter_Bus& editor() { return *editor_; }
    TFNewIDNode& new_id() { return *new_id_; }
    TFBACnet_Eng_Unit& eng_unit() { return *eng_unit_; }
    const std::filesystem::path& mbus() const { return files_.File_MBus; }

    // Makes `nodes` the configuration's M_Bus.xml.
    void write_network_file(const std::vector<TNodo>& nodes)
    {
        ASSERT_TRUE(write_network(mbus(), nodes));
    }

    // The nodes M_Bus.xml holds now.
    std::vector<TNodo> saved_nodes() const
    {
        const auto network = read_network_for_editor(mbus());
        EXPECT_FALSE(network.error) << *network.error;
        return network.nodes;
    }

    // Opens the editor as the Step 3 button does, without blocking.
    void open()
    {
        editor_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor_.get()));
    }

    QTreeWidgetItem* node_item(int node) { return editor_->TW->topLevelItem(0)->child(node); }
    // The item of a node's variable, shown as the user does by expanding the node.
    QTreeWidgetItem* variable_item(int node, int variable)
    {
        editor_->TW->expandItem(node_item(node));
        return node_item(node)->child(variable);
    }

    // Clicks a tree item as the user does.
    void click_item(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = editor_->TW;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    void select_node(int node) { click_item(node_item(node)); }
    void select_variable(int node, int variable) { click_item(variable_item(node, variable)); }
    void select(const Selection& selection)
    {
        if (selection.variable >= 0)
            select_variable(selection.node, selection.variable);
        else if (selection.node >= 0)
            select_node(selection.node);
    }

    // Fills the node page and presses the node button.
    void enter_node(const std::string& description, bool secondary, const QString& address)
    {
        type(editor_->TS_Nodes->E_New_Node_Desc, qt_text(description));
        click(secondary ? editor_->TS_Nodes->RB_ID_Secondary : editor_->TS_Nodes->RB_ID_Primary);
        type(secondary ? editor_->TS_Nodes->E_New_Node_ID_Sec : editor_->TS_Nodes->E_New_Node_ID_Pri, address);
        click(editor_->TS_Nodes->btn_Add_Node);
    }

    QString text(int message) const { return qt_text(catalogue_.text(message)); }

    // Switches the editor and its dialogs to the shipped Italian texts.
    void use_italian()
    {
        const auto file = std::filesystem::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril" / "LANGUAGE"
                          / "Italiano.lng";
        ASSERT_TRUE(apply_language_file(catalogue_, file));
        for (LanguageWindow* window : {static_cast<LanguageWindow*>(editor_.get()),
                                       static_cast<LanguageWindow*>(new_id_.get()),
                                       static_cast<LanguageWindow*>(eng_unit_.get())})
            window->Set_Lang();
    }

    Catalogue catalogue_;
    NetworkClipboard clipboard_;
    ScriptedPrompter prompter_;

private:
    QTemporaryDir temp_;
    ProjectFiles files_;
    std::unique_ptr<TFMeter_Bus> editor_;
    std::unique_ptr<TFNewIDNode> new_id_;
    std::unique_ptr<TFBACnet_Eng_Unit> eng_unit_;
};

// A node with primary or secondary addressing and its variables.
inline TNodo meter(std::string description, std::uint8_t id_type, std::int32_t address,
                   std::vector<TVariabile> variables = {})
{
    TNodo node;
    node.Description = std::move(description);
    node.Node_ID_Type = id_type;
    (id_type == kSecondaryAddressing ? node.Node_ID_Secondary : node.Node_ID_Primary) = address;
    node.Var_List = std::move(variables);
    return node;
}

inline TVariabile value(std::string description, std::int32_t type_of_data = 0)
{
    TVariabile variable;
    variable.Description = std::move(description);
    variable.Type_Of_Data = type_of_data;
    return variable;
}

} // namespace tessaril::test
