// The network editor keeps what it does not edit: a wireless meter's attributes
// and keys, attributes it does not know and the children of a variable, through
// OK, copy and paste; the tree marks a wireless node.

#include "meter_bus_fixture.h"

#include "../shell/shell_fixture.h"

#include "core/common/safe_file.h"
#include "core/compiler/bank_compiler.h"
#include "core/mbus_network/wireless_attributes.h"

#include <pugixml.hpp>

#include <map>

namespace tessaril::test {
namespace {

namespace fs = std::filesystem;

// The M_Bus.xml and ParGen.xml that SetUp copies into the configuration before each test.
const fs::path kFixture = fs::path(TESSARIL_SOURCE_DIR) / "tests" / "data" / "mbus_network" / "kept";

// Every element of a document in document order: its name and its attributes.
struct ElementText {
    std::string name;
    std::map<std::string, std::string> attributes;
    // The element's own text as child.text().get() returns it, empty when the element has none.
    std::string text;

    // The defaulted equality compares name, attributes and text; the attributes sit in a sorted
    // map, so their order in the file does not matter.
    bool operator==(const ElementText&) const = default;
};

void PrintTo(const ElementText& e, std::ostream* out)
{
    *out << "<" << e.name;
    for (const auto& [name, value] : e.attributes)
        *out << " " << name << "=\"" << value << "\"";
    *out << ">" << e.text;
}

// Walks depth first and pushes each element before its children, so the vector follows document
// order; comments, text and other non-element nodes are skipped.
void collect(pugi::xml_node node, std::vector<ElementText>& out)
{
    for (const auto child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        ElementText element{child.name(), {}, child.text().get()};
        for (const auto attribute : child.attributes())
            element.attributes[attribute.name()] = attribute.value();
        out.push_back(std::move(element));
        collect(child, out);
    }
}

std::vector<ElementText> elements_of(const fs::path& file)
{
    pugi::xml_document doc;
    // A failed load is reported with the path, and the empty document then yields an empty list.
    EXPECT_TRUE(doc.load_file(file.c_str())) << file;
    std::vector<ElementText> elements;
    collect(doc, elements);
    return elements;
}

std::string file_text_of(const fs::path& file)
{
    // A failed read yields "" without a failure of its own; the callers' find checks then fail
    // instead.
    return read_whole_file(file).value_or("");
}

std::vector<compiler::BankImage> images_of(const fs::path& project)
{
    // Compiles the whole configuration folder; the test requires the Built status and keeps the
    // images so their bytes can be compared.
    auto result = compiler::Build_Bank_Images(project);
    EXPECT_EQ(result.status, compiler::CompileStatus::Built);
    return std::move(result.images);
}

class MeterBusKept : public MeterBusFixture {
protected:
    void SetUp() override
    {
        // Both files overwrite whatever the configuration folder held, so each test starts from
        // the same fixture.
        for (const char* file : {"M_Bus.xml", "ParGen.xml"})
            fs::copy_file(kFixture / file, mbus().parent_path() / file, fs::copy_options::overwrite_existing);
    }
};

TEST_F(MeterBusKept, OpenedAndSavedUnchangedTheFileHasTheSameAttributesAndCompilesTheSame)
{
    const auto before = elements_of(mbus());
    const auto images = images_of(mbus().parent_path());
    ASSERT_NE(images.size(), 0u);
    open();
    click(editor().Btn_OK);
    ASSERT_FALSE(editor().isVisible());

    // Equal element lists show that every element, attribute and text survived OK, including the
    // ones the editor does not edit, while whitespace and attribute order may differ.
    EXPECT_EQ(elements_of(mbus()), before);
    const auto again = images_of(mbus().parent_path());
    ASSERT_EQ(again.size(), images.size());
    // Images are compared pairwise in the order the compiler returns them, by file name and by
    // bytes.
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(again[i].file_name, images[i].file_name);
        EXPECT_TRUE(again[i].bytes == images[i].bytes) << images[i].file_name << " differs";
    }
}

// Variables without a unit, as a scan saves them: the compiler and the editor
// give them the same unit, so pressing OK does not change what the device publishes.
TEST_F(MeterBusKept, AFileWithoutUnitsCompilesTheSameBeforeAndAfterTheEditor)
{
    auto text = read_whole_file(mbus());
    ASSERT_TRUE(text) << text.error();
    // Removes each of the three unit attributes with its leading space; the inner loop searches
    // again from the start after every erase until none is left.
    for (const char* unit : {" BACnet_EngUnits=\"18\"", " BACnet_EngUnits=\"80\"", " BACnet_EngUnits=\"95\""})
        for (auto at = text->find(unit); at != std::string::npos; at = text->find(unit))
            text->erase(at, std::string_view(unit).size());
    ASSERT_EQ(text->find("BACnet_EngUnits"), std::string::npos);
    ASSERT_TRUE(write_file_safely(mbus(), *text));
    const auto images = images_of(mbus().parent_path());
    open();
    click(editor().Btn_OK);
    // After OK the file holds unit 80 where it had none, and the equal images show that the
    // compiler gives those variables the same result without it.
    ASSERT_NE(file_text_of(mbus()).find("BACnet_EngUnits=\"80\""), std::string::npos) << "the editor writes the unit";
    const auto again = images_of(mbus().parent_path());
    ASSERT_EQ(again.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_TRUE(again[i].bytes == images[i].bytes) << images[i].file_name << " differs";
}

TEST_F(MeterBusKept, TheTreeMarksTheWirelessNodes)
{
    open();
    const QStringList expected = {"ID 9 - W1 (wireless M-Bus)", "ID 1 - A", "ID 12345678 - B",
                                  "ID 4 - W2 (wireless M-Bus)"};
    QStringList shown;
    for (int n = 0; n < 4; ++n) {
        shown << node_item(n)->text(0);
        // A node has an icon exactly when its label carries the wireless mark.
        EXPECT_EQ(node_item(n)->icon(0).isNull(), !shown.back().endsWith("(wireless M-Bus)"));
    }
    EXPECT_EQ(shown, expected);
    // Modifying a wireless node keeps it wireless, and its mark.
    select_node(0);
    // With node 0 selected, entering a node changes that node instead of adding one: its label
    // becomes primary 10 with the new description.
    enter_node("W1 north", false, "10");
    EXPECT_EQ(node_item(0)->text(0), "ID 10 - W1 north (wireless M-Bus)");
    EXPECT_TRUE(is_wireless(editor().nodes()[0]));
}

TEST_F(MeterBusKept, APastedWirelessNodeIsWirelessWithTheSameKey)
{
    open();
    select_node(0);
    editor().CopyNode1->trigger();
    WhenShown shown(&new_id(), [&] {
        type(new_id().E_New_Node_ID_Pri, "20");
        click(new_id().Btn_OK);
    });
    editor().PasteNode1->trigger();
    ASSERT_TRUE(shown.ran());
    ASSERT_EQ(editor().nodes().size(), 5u);
    // Kept holds what the editor does not edit; an equal Kept is what makes the pasted node
    // wireless with the same key.
    EXPECT_EQ(editor().nodes()[4].Kept, editor().nodes()[0].Kept);
    EXPECT_EQ(node_item(4)->text(0), "ID 20 - W1 (wireless M-Bus)");
    // OK shows a warning naming "W1 Heat", which is answered Yes so the file is written.
    prompter_.expect_warning(testing::HasSubstr("W1 Heat"), Prompter::Answer::Yes);
    click(editor().Btn_OK);
    prompter_.verify();

    const auto saved = elements_of(mbus());
    // Returns the attributes of the n-th "Nodo" element in document order, counting only Nodo
    // elements, or an empty map if there are fewer.
    const auto node = [&](std::size_t n) {
        std::size_t seen = 0;
        for (const auto& element : saved)
            if (element.name == "Nodo" && seen++ == n)
                return element.attributes;
        return std::map<std::string, std::string>{};
    };
    auto pasted = node(4);
    auto copied = node(0);
    // at() throws if either node lacks the key attribute, which fails the test.
    EXPECT_EQ(pasted.at("wMBus_Key_16"), copied.at("wMBus_Key_16"));
    pasted.erase("ID_Primary");
    copied.erase("ID_Primary");
    // Once ID_Primary is removed from both, the pasted node must carry every other attribute of
    // the copied one.
    EXPECT_EQ(pasted, copied) << "every attribute but the address chosen on paste";
}

} // namespace
} // namespace tessaril::test
