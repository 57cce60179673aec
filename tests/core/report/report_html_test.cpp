// The report's HTML page: the example project's page in English and Italian is
// a committed file compared byte for byte (run with TESSARIL_UPDATE_GOLDEN=1 to
// write it again after a deliberate change); texts from the configuration are
// escaped.

#include "report_test_support.h"

#include "core/common/safe_file.h"
#include "core/report/report_html.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tessaril::report {
namespace {

using namespace testing_support;

// Parameterised by the language name, which picks both the catalogue and the committed file and
// also names each instance.
class ReportGolden : public testing::TestWithParam<const char*> {};

TEST_P(ReportGolden, ExampleProjectsPageIsTheCommittedOne)
{
    const std::string language = GetParam();
    const auto catalogue = catalogue_in(language);
    // The fixed stamp keeps the date and version on the page constant, so the page can match a
    // committed file byte for byte.
    const auto model = build_report_model(kExample, fixed_stamp("building"), catalogue);
    ASSERT_TRUE(model) << model.error();
    const auto html = report_html(report_document(*model, catalogue));
    const auto golden = fs::path(TESSARIL_SOURCE_DIR) / "tests" / "data" / "report" / ("building_" + language + ".html");
    // Writing comes before reading, so with the variable set the comparison below compares the
    // page with what was just written and passes; a failed write still stops the test.
    if (std::getenv("TESSARIL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(write_file_safely(golden, html));
    }
    const auto committed = read_whole_file(golden);
    ASSERT_TRUE(committed) << committed.error();
    EXPECT_TRUE(html == *committed) << golden << " differs; write it again with TESSARIL_UPDATE_GOLDEN=1";
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportGolden, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ReportHtml, TextsOfTheConfigurationCannotMakeMarkup)
{
    TempProject project;
    project.write("ParGen.xml", pargen());
    // The attributes hold entity references, so after parsing the descriptions contain literal
    // angle brackets, an ampersand and quotes; the page must escape them again instead of emitting
    // them as tags.
    project.write("M_Bus.xml", "<M-Bus_Network><Nodo Descrizione=\"&lt;b&gt;Tom &amp; &quot;Jerry&quot;\" "
                               "ID_Primary=\"1\"><Variabile Enable=\"1\" Desc=\"&lt;/td&gt;&lt;script&gt;\" "
                               "Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>");
    const auto html = report_html(report_document(model_of(project.path()), Catalogue()));
    // Both the raw tags and their escaped forms are checked, so a page that dropped the texts
    // would fail as well.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;Tom &amp; &quot;Jerry&quot;"), std::string::npos);
    EXPECT_NE(html.find("&lt;/td&gt;&lt;script&gt;"), std::string::npos);
}

} // namespace
} // namespace tessaril::report
