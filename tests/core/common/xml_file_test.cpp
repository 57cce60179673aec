#include "core/common/xml_file.h"

#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name)
{
    return fs::temp_directory_path() / ("tessaril_xml_" + std::to_string(::getpid()) + name);
}

TEST(XmlFile, SavesWithoutDeclarationOrIndentationAndLoadsBack)
{
    pugi::xml_document doc;
    auto root = doc.append_child("Root");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.614");
    root.append_child("A").text().set("1");
    const auto file = scratch("save.xml");
    ASSERT_TRUE(save_xml_file(doc, file));
    EXPECT_EQ(read_whole_file(file).value(), "<Root><A>1</A></Root><!--SW_VERSION = 1.614-->");

    pugi::xml_document back;
    ASSERT_TRUE(load_xml_file(back, file));
    EXPECT_STREQ(first_element(back).name(), "Root");
    fs::remove(file);
}

TEST(XmlFile, MalformedOrMissingFileGivesAnEmptyDocument)
{
    const auto file = scratch("bad.xml");
    ASSERT_TRUE(write_file_safely(file, "<Root><A>1</Root>"));
    pugi::xml_document doc;
    EXPECT_FALSE(load_xml_file(doc, file));
    EXPECT_FALSE(first_element(doc));
    EXPECT_FALSE(load_xml_file(doc, scratch("absent.xml")));
    fs::remove(file);
}

TEST(XmlFile, ExternalEntitiesAreNotExpanded)
{
    const auto file = scratch("entity.xml");
    ASSERT_TRUE(write_file_safely(file, "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                        "<r>&x;</r>"));
    pugi::xml_document doc;
    EXPECT_TRUE(load_xml_file(doc, file));
    EXPECT_EQ(std::string(first_element(doc).text().get()).find("root:"), std::string::npos);
    fs::remove(file);
}

} // namespace
} // namespace tessaril
