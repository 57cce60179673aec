// The report's PDF, read back with pdftotext. The example's report shows every
// object of its EDE file, name, instance and unit on one line, with the unit in
// the reader's language, and the device instance. A large configuration's pages
// carry their numbers, the contents name the page each section starts on, and
// the objects table repeats its header on every page it continues on and loses
// no row at a page's end. Two pages of each language are drawn into the build
// tree's screenshots.

#include "pdf_reading.h"

#include "core/common/safe_file.h"
#include "core/ede/ede_export.h"
#include "core/report/report_document.h"
#include "core/report/report_messages.h"
#include "core/report/report_model.h"
#include "core/report/unit_texts.h"
#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"
#include "io/common/qt_text.h"
#include "ui/report/report_pages.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace tessaril::test {
namespace {

namespace fs = std::filesystem;
using namespace report;

const fs::path kExample = fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building";

Catalogue catalogue_in(const std::string& language)
{
    Catalogue catalogue;
    if (language != "English") {
        EXPECT_TRUE(apply_language_file(
            catalogue, fs::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril" / "LANGUAGE" / (language + ".lng")));
    }
    return catalogue;
}

ReportDocument document_of(const fs::path& project, const Catalogue& catalogue)
{
    const auto model =
        build_report_model(project, {project.filename().string(), {2026, 12, 18, 0, 0, 0}, "9.999"}, catalogue);
    EXPECT_TRUE(model) << model.error();
    return model ? report_document(*model, catalogue) : ReportDocument{};
}

QStringList words(const QString& line)
{
    return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The first page whose text has a line that is exactly `line`, from 1; 0 when none has.
int page_with_line(const QStringList& pages, const QString& line)
{
    for (qsizetype p = 0; p < pages.size(); ++p)
        for (const QString& each : pages[p].split(u'\n'))
            if (each.simplified() == line)
                return static_cast<int>(p) + 1;
    return 0;
}

// "3 BACnet objects": the heading of the section titled by catalogue message `title`.
QString heading(const ReportDocument& document, const Catalogue& catalogue, int title)
{
    for (const auto& section : document.sections)
        if (section.title == catalogue.text(title))
            return qt_text(section.number + " " + section.title);
    ADD_FAILURE() << "no section " << catalogue.text(title);
    return {};
}

class ReportPdf : public testing::TestWithParam<const char*> {
protected:
    QTemporaryDir temp_;
};

TEST_P(ReportPdf, ShowsEveryObjectOfTheEdeFileWithItsInstanceAndUnit)
{
    const std::string language = GetParam();
    const auto catalogue = catalogue_in(language);
    const auto document = document_of(kExample, catalogue);
    const QString file = temp_.filePath("building.pdf");
    ASSERT_TRUE(write_report_pdf(document, to_path(file)));
    const auto pages = pdf_pages(file);
    ASSERT_FALSE(pages.isEmpty());

    const auto published = read_published_objects(kExample);
    ASSERT_TRUE(published) << published.error();
    const QString all = pages.join(u'\n');
    for (const auto& object : published->objects) {
        SCOPED_TRACE(object.ObjectName);
        const QString units = qt_text(unit_text(std::stoi(object.UnitCode), unit_language(catalogue)));
        bool found = false;
        for (const QString& line : all.split(u'\n')) {
            const auto w = words(line);
            found = found
                    || (w.contains(qt_text(object.ObjectName)) && w.contains(qt_text(object.ObjectInstance))
                        && w.contains(qt_text(object.UnitCode)) && line.contains(units));
        }
        EXPECT_TRUE(found) << "no line with the name, the instance " << object.ObjectInstance << ", the unit "
                           << object.UnitCode << " and " << units.toStdString();
    }
    EXPECT_TRUE(words(all).contains(qt_text(published->settings.device_instance)));

    // The first page and the first page of the objects, as a reader sees them.
    const QString objects = heading(document, catalogue, kMsgBacnetObjects);
    const int objects_page = page_with_line(pages, objects);
    ASSERT_GT(objects_page, 1) << objects.toStdString();
    const QString shots = QString(TESSARIL_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(shots));
    for (const int page : {1, objects_page})
        draw_pdf_page(file, page, shots + "/report_pdf_" + qt_text(language) + "_page" + QString::number(page));
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportPdf, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

// A network of `meters` meters of eight values each, every name its own.
std::string large_network(int meters)
{
    std::string xml = "<M-Bus_Network>";
    for (int m = 0; m < meters; ++m) {
        const std::string n = std::to_string(m);
        xml += "<Nodo Descrizione=\"Meter_" + n + "\" ID_Primary=\"" + std::to_string(m % 250 + 1)
               + "\" Node_State=\"" + (m % 5 == 0 ? "1" : "0") + "\">";
        for (int v = 0; v < 8; ++v)
            xml += "<Variabile Enable=\"1\" Desc=\"M" + n + "_V" + std::to_string(v) + "\" Type=\""
                   + std::to_string(v % 4 * 2) + "\" Fun_Field=\"0\" Dim=\"2\" BACnet_EngUnits=\"19\"/>";
        xml += "</Nodo>";
    }
    return xml + "</M-Bus_Network>";
}

TEST(ReportPdfPages, NumberThemselvesAndRepeatTheTableHeaderWithoutLosingARow)
{
    QTemporaryDir temp;
    const fs::path project = to_path(temp.filePath("large"));
    fs::create_directories(project);
    ASSERT_TRUE(write_file_safely(project / "ParGen.xml", "<Par_Gen><BACnet_DEV_IDE>77</BACnet_DEV_IDE></Par_Gen>"));
    ASSERT_TRUE(write_file_safely(project / "M_Bus.xml", large_network(60)));
    const Catalogue catalogue;
    const auto document = document_of(project, catalogue);
    const QString file = temp.filePath("large.pdf");
    ASSERT_TRUE(write_report_pdf(document, to_path(file)));
    const auto pages = pdf_pages(file);
    ASSERT_GT(pages.size(), 10);

    for (qsizetype p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(QString("Page %1 of %2").arg(p + 1).arg(pages.size()))) << "page " << p + 1;

    // The contents on page 1 against the page each heading is on.
    std::map<QString, int> starts;
    for (const auto& section : document.sections) {
        const QString title = qt_text(section.number + " " + section.title);
        int listed = 0;
        for (const QString& line : pages[0].split(u'\n'))
            if (line.simplified().startsWith(title + " "))
                listed = words(line).back().toInt();
        EXPECT_EQ(listed, page_with_line(pages, title)) << title.toStdString();
        starts[title] = listed;
    }

    // The objects run from their heading's page to the page before the findings.
    const auto published = read_published_objects(project);
    ASSERT_TRUE(published);
    const QString header = "Type Instance Object name Unit Unit text Meter Variable";
    std::map<QString, int> seen;
    const int first = starts[heading(document, catalogue, kMsgBacnetObjects)];
    const int after = starts[heading(document, catalogue, kMsgFindings)];
    ASSERT_GT(after, first + 1) << "the objects fill more than a page";
    for (int p = first; p < after; ++p) {
        const QString& page = pages[p - 1];
        EXPECT_EQ(page_with_line({page}, header), 1) << "no header on page " << p;
        for (const QString& line : page.split(u'\n'))
            if (const auto w = words(line); w.size() > 3)
                ++seen[w[2] + " " + w[3]];
    }
    for (const auto& object : published->objects)
        EXPECT_EQ(seen[qt_text(object.ObjectInstance + " " + object.ObjectName)], 1) << object.ObjectName;
}

} // namespace
} // namespace tessaril::test
