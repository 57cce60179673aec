// Feeds the same bytes to both readers of M_Bus.xml. Besides never crashing,
// what the editor loads must survive its own writer unchanged, and the other
// readers must keep only enabled nodes and variables.
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_others_reader.h"
#include "core/mbus_network/network_writer.h"
#include "core/mbus_network/object_kind.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessaril;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto editor = parse_network_for_editor(text, "M_Bus.xml");
    const auto again = parse_network_for_editor(network_xml_text(editor.nodes), "M_Bus.xml");
    if (again.error || again.nodes != editor.nodes)
        std::abort();

    const auto others = parse_network_for_compiler(text);
    if (!editor.error && others.size() > editor.nodes.size())
        std::abort();
    for (const auto& node : others) {
        if (!node.Enable || node.Var_List.empty())
            std::abort();
        for (const auto& variable : node.Var_List) {
            if (!variable.Enable)
                std::abort();
            const auto kind = variable_object_kind(variable, node);
            if ((kind == ObjectKind::None) != !bacnet_object_type(kind))
                std::abort();
        }
    }
    return 0;
}
