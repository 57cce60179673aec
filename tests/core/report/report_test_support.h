#pragma once
// What the report's tests share: throw-away configuration folders, the report
// of a folder with a fixed date and version, and the catalogue of a shipped language.

#include "compiler_test_support.h"

#include "core/report/report_document.h"
#include "core/report/report_model.h"
#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tessaril::report::testing_support {

namespace fs = std::filesystem;
using compiler::testing_support::TempProject;

inline const fs::path kExample = fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building";

// The day and the version every report of the tests names.
inline ReportStamp fixed_stamp(std::string name)
{
    return {std::move(name), EdeTime{2026, 12, 18, 9, 30, 0}, "9.999"};
}

// The catalogue with the texts of the shipped language file `language` ("English" keeps the built-in ones).
inline Catalogue catalogue_in(std::string_view language)
{
    Catalogue catalogue;
    if (language != "English") {
        const auto file = fs::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril" / "LANGUAGE" / (std::string(language) + ".lng");
        EXPECT_TRUE(apply_language_file(catalogue, file));
    }
    return catalogue;
}

// The model of `project`; the test stops when it cannot be made.
inline ReportModel model_of(const fs::path& project, const Catalogue& catalogue = Catalogue())
{
    auto model = build_report_model(project, fixed_stamp(project.filename().string()), catalogue);
    EXPECT_TRUE(model) << model.error();
    return model ? std::move(*model) : ReportModel{};
}

// The table of the section titled `title`; the test fails when it has none.
inline const ReportTable* table_of(const ReportDocument& document, const std::string& title)
{
    for (const auto& section : document.sections)
        if (section.title == title)
            for (const auto& block : section.blocks)
                if (const auto* table = std::get_if<ReportTable>(&block))
                    return table;
    ADD_FAILURE() << "no table in the section " << title;
    return nullptr;
}

// A ParGen.xml of a converter of BACnet type `type` with device instance 47808, and `more` elements.
inline std::string pargen(std::string_view more = {}, int type = 0)
{
    std::string text = "<Par_Gen><BACnet_Type>";
    text += std::to_string(type);
    text += "</BACnet_Type><BACnet_DEV_IDE>47808</BACnet_DEV_IDE><BACnet_NAME_STA>Plant</BACnet_NAME_STA>";
    text += more;
    text += "</Par_Gen>";
    return text;
}

} // namespace tessaril::report::testing_support
