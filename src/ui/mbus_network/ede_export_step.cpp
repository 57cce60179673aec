#include "ui/mbus_network/ede_export_step.h"

#include "core/common/safe_file.h"
#include "core/compiler/ede_export.h"
#include "core/compiler/ede_file.h"
#include "core/shell/catalogue.h"
#include "io/shell/qt_text.h"
#include "ui/common/prompter.h"

namespace tessaril {
namespace {

constexpr int kOverwriteQuestion = 21;
constexpr int kStepCaption = 1277;
constexpr const char* kCsvFilter = "CSV (MS-DOS) (*.csv)";

} // namespace

void BACnet_EDE_File(const Catalogue& catalogue, Prompter& prompter,
                     const std::filesystem::path& project, std::string_view project_name)
{
    const auto chosen =
        prompter.save_file(qt_text(catalogue.text(kStepCaption)), to_qstring(project), kCsvFilter);
    if (!chosen)
        return;
    const auto file = to_path(qt_text(ede_file_name(chosen->toStdString())));
    if (name_exists(file)
        && prompter.confirm_yes_no_cancel(qt_text(catalogue.text(kOverwriteQuestion)))
               != Prompter::Answer::Yes)
        return;
    const auto written = export_ede_file(project, file, project_name, local_time_now(), EdeLayout::Product);
    if (!written)
        prompter.error(qt_text(written.error()));
}

} // namespace tessaril
