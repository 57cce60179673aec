/*
 * Checks loading, saving and parsing of XML through pugixml. A saved document has no declaration
 * or indentation, and a text is accepted only with exactly one root element and nothing but markup
 * beside it. A refused or unreadable file leaves the document empty and gives an error naming the
 * file and the reason, and an external entity's target is not read into the text.
 */
#include "core/common/xml_file.h"

#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// Puts the process id in the name under the temp directory, so concurrent runs do not share files.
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
    // The comment appended after the root element stays after it in the saved text.
    EXPECT_EQ(read_whole_file(file).value(), "<Root><A>1</A></Root><!--SW_VERSION = 1.614-->");

    pugi::xml_document back;
    ASSERT_TRUE(load_xml_file(back, file));
    EXPECT_STREQ(first_element(back).name(), "Root");
    fs::remove(file);
}

TEST(XmlFile, MalformedOrMissingFileGivesAnEmptyDocumentAndTheReason)
{
    const auto file = scratch("bad.xml");
    ASSERT_TRUE(write_file_safely(file, "<Root><A>1</Root>"));
    pugi::xml_document doc;
    const auto malformed = load_xml_file(doc, file);
    ASSERT_FALSE(malformed);
    // The error quotes the file path and then gives the parser's reason in parentheses.
    EXPECT_NE(malformed.error().find(file.string() + "\": it is not a well-formed XML document ("),
              std::string::npos)
        << malformed.error();
    EXPECT_FALSE(first_element(doc));
    const auto absent = load_xml_file(doc, scratch("absent.xml"));
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.error().find("absent.xml"), std::string::npos);
    fs::remove(file);
}

// One root element and nothing beside it but comments, processing instructions,
// a declaration, a document type and blanks.
TEST(XmlFile, ADocumentHasOneRootElementAndNoTextBesideIt)
{
    struct Case {
        const char* text;
        const char* fault; // nothing: the text is a document
    };
    // Byte positions count from the start of the text: "<Root/>" is 7 bytes, so a second root
    // right after it is at byte 7, and with the 8-byte "<!--c-->" between them it is at byte 15. A
    // CDATA section counts as text.
    const Case cases[] = {
        {"<Root/>", nullptr},
        {"<?xml version=\"1.0\"?>\r\n<!DOCTYPE Root>\r\n<Root><A/></Root>\r\n<!--SW_VERSION = 1.614-->\r\n", nullptr},
        {"<!--before--><?pi x?><Root/><?pi y?>  ", nullptr},
        {"<Root/><Root/>", "a second root element at byte 7"},
        {"<Root/><!--c--><Other>1</Other>", "a second root element at byte 15"},
        {"<Root/>trailing", "text outside the root element at byte 7"},
        {"leading<Root/>", "text outside the root element at byte 0"},
        {"<Root/><![CDATA[x]]>", "text outside the root element"},
        {"", "No document element found"},
        {"<!--only a comment-->", "No document element found"},
        {"<Root><A>1</Root>", "Start-end tags mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pugi::xml_document doc;
        const auto parsed = parse_xml_text(doc, c.text, pugi::parse_default | pugi::parse_comments);
        if (!c.fault) {
            EXPECT_TRUE(parsed) << parsed.error();
            EXPECT_STREQ(first_element(doc).name(), "Root");
            continue;
        }
        ASSERT_FALSE(parsed);
        EXPECT_TRUE(parsed.error().starts_with("not a well-formed XML document (")) << parsed.error();
        EXPECT_NE(parsed.error().find(c.fault), std::string::npos) << parsed.error();
        EXPECT_FALSE(doc.first_child()) << "nothing of a refused text is kept";
    }
}

TEST(XmlFile, ExternalEntitiesAreNotExpanded)
{
    const auto file = scratch("entity.xml");
    ASSERT_TRUE(write_file_safely(file, "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                        "<r>&x;</r>"));
    pugi::xml_document doc;
    EXPECT_TRUE(load_xml_file(doc, file));
    // The check looks for "root:" in the element text, so the contents of the file the entity
    // names must not appear there.
    EXPECT_EQ(std::string(first_element(doc).text().get()).find("root:"), std::string::npos);
    fs::remove(file);
}

} // namespace
} // namespace tessaril
