/*
 * Builds the report document from the model in the catalogue's language. The stamp list counts
 * errors and treats every other finding as a warning. The converter's sections come first, then
 * meters, values (only when there are meters), objects and findings. Once all sections are in
 * place, they are numbered. The footer is the title followed by the configuration name and the
 * date, each joined with " · ".
 */
#include "core/report/report_document.h"

#include "core/report/report_messages.h"
#include "core/report/report_texts.h"
#include "core/shell/product.h"

#include <algorithm>
#include <cstdio>

namespace tessaril::report {
namespace {

LabelValues stamp_rows(const ReportModel& model, const ReportTexts& texts)
{
    const auto errors = static_cast<std::size_t>(std::ranges::count(
        model.findings, FindingSeverity::Error, &CheckFinding::severity));
    return {{{texts(kMsgConfiguration), model.stamp.configuration_name},
             {texts(kMsgDate), report_date_text(model.stamp.date)},
             {texts(kMsgProgramVersion), model.stamp.program_version},
             {texts(kMsgMeters), std::to_string(model.meters.size())},
             {texts(kMsgBacnetObjects), std::to_string(model.objects.size())},
             {texts(kMsgErrors), std::to_string(errors)},
             {texts(kMsgWarnings), std::to_string(model.findings.size() - errors)}}};
}

// "1", "1.1", "1.2", "2", ...: each section counts on from the one before.
void number_sections(std::vector<ReportSection>& sections)
{
    // The counters carry over from section to section, so a level-2 section takes the number of
    // the last level-1 section before it. For levels 1, 2, 2, 1, 2 this gives 1, 1.1, 1.2, 2, 2.1.
    // A level-2 section that comes before any level-1 section would get "0.1".
    int section = 0;
    int part = 0;
    for (auto& s : sections) {
        if (s.level == 1) {
            ++section;
            part = 0;
            s.number = std::to_string(section);
        } else {
            s.number = std::to_string(section);
            s.number += '.';
            s.number += std::to_string(++part);
        }
    }
}

} // namespace

std::string report_date_text(const EdeTime& date)
{
    char text[16];
    // The modulo keeps each field within its printed width, so the text fits the 16-byte buffer. A
    // year of 12345, for example, prints as "2345".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

ReportDocument report_document(const ReportModel& model, const Catalogue& catalogue)
{
    const ReportTexts texts(catalogue);
    ReportDocument document;
    document.language = texts(kMsgLanguageCode);
    document.title = texts(kMsgDocumentTitle);
    document.product = std::string(kSoftwareCode);
    document.product += ' ';
    document.product += kSoftwareDescription;
    document.stamp = stamp_rows(model, texts);
    document.contents_title = texts(kMsgContents);
    document.sections = converter_sections(model.converter, texts);
    document.sections.push_back(meters_section(model, texts));
    if (!model.meters.empty())
        document.sections.push_back(values_section(model, texts));
    document.sections.push_back(objects_section(model, texts));
    document.sections.push_back(findings_section(model, texts));
    // Numbering must run after the last push_back; a section added later would keep an empty
    // number.
    number_sections(document.sections);
    document.footer = document.title;
    // The footer becomes "title · configuration · yyyy-mm-dd", and report_html also uses it as the
    // page title.
    for (const auto& part : {model.stamp.configuration_name, report_date_text(model.stamp.date)}) {
        document.footer += " \u00b7 ";
        document.footer += part;
    }
    // The page texts come straight from the catalogue and not through ReportTexts.
    document.page_text = catalogue.text(kMsgPage);
    document.page_of_text = catalogue.text(kMsgPageOf);
    return document;
}

} // namespace tessaril::report
