/*
 * Each helper wraps its EXPECTs in SCOPED_TRACE with a label such as "node 2" or "variable 0", so
 * a nested failure shows both labels. The network and node helpers assert equal sizes before
 * comparing elements by index.
 */
#pragma once
// Field-by-field comparison of network records, so a failure names the field.

#include "core/mbus_network/network_records.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>

namespace tessaril {

// Prints each kept attribute as name="value", then the children field, so differing Kept values
// can be read in a failure.
inline void PrintTo(const KeptXml& kept, std::ostream* out)
{
    for (const auto& [name, value] : kept.attributes)
        *out << name << "=\"" << value << "\" ";
    *out << "children: " << kept.children;
}

// The field list is explicit, so a field added to TVariabile is not compared until it is listed
// here.
inline void expect_same_variable(const TVariabile& a, const TVariabile& b, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(a.Enable, b.Enable);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.Type_Of_Data, b.Type_Of_Data);
    EXPECT_EQ(a.Function_Field, b.Function_Field);
    EXPECT_EQ(a.Dimension, b.Dimension);
    EXPECT_EQ(a.Unita, b.Unita);
    EXPECT_EQ(a.Storage_Number, b.Storage_Number);
    EXPECT_EQ(a.Tariff, b.Tariff);
    EXPECT_EQ(a.VIFE, b.VIFE);
    EXPECT_EQ(a.BCDtoINT, b.BCDtoINT);
    EXPECT_EQ(a.Length, b.Length);
    EXPECT_EQ(a.VIF_ASCII, b.VIF_ASCII);
    EXPECT_EQ(a.Position, b.Position);
    EXPECT_EQ(a.BACnet_EngUnit, b.BACnet_EngUnit);
    EXPECT_EQ(a.BACnet_DataType, b.BACnet_DataType);
    EXPECT_EQ(a.Post_Operation, b.Post_Operation);
    EXPECT_EQ(a.Kept, b.Kept);
}

// Its Kept and variable list are compared after the scalar fields; each variable is checked under
// its own index trace.
inline void expect_same_node(const TNodo& a, const TNodo& b, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(a.Enable, b.Enable);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.Node_ID_Primary, b.Node_ID_Primary);
    EXPECT_EQ(a.Node_ID_Secondary, b.Node_ID_Secondary);
    EXPECT_EQ(a.Send_SNK, b.Send_SNK);
    EXPECT_EQ(a.Reset_App, b.Reset_App);
    EXPECT_EQ(a.Node_State, b.Node_State);
    EXPECT_EQ(a.Ident_Num, b.Ident_Num);
    EXPECT_EQ(a.BCDtoINT_IN, b.BCDtoINT_IN);
    EXPECT_EQ(a.Swap_Ident, b.Swap_Ident);
    EXPECT_EQ(a.Node_ID_Type, b.Node_ID_Type);
    EXPECT_EQ(a.Var_List_Type, b.Var_List_Type);
    EXPECT_EQ(a.Cut_After, b.Cut_After);
    EXPECT_EQ(a.NS_VarType, b.NS_VarType);
    EXPECT_EQ(a.IN_VarType, b.IN_VarType);
    EXPECT_EQ(a.Kept, b.Kept);
    // ASSERT returns from this helper on a size mismatch, so variables are never paired out of
    // step. Field failures recorded above still stand.
    ASSERT_EQ(a.Var_List.size(), b.Var_List.size());
    for (std::size_t i = 0; i < a.Var_List.size(); ++i)
        expect_same_variable(a.Var_List[i], b.Var_List[i], "variable " + std::to_string(i));
}

// A node count mismatch stops the comparison before any node is paired. Otherwise nodes are
// compared at equal indices.
inline void expect_same_network(std::span<const TNodo> a, std::span<const TNodo> b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        expect_same_node(a[i], b[i], "node " + std::to_string(i));
}

} // namespace tessaril
