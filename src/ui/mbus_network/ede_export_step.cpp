/*
 * Runs the EDE export. A typed save dialog is offered, and its file type index is mapped back to a
 * layout through kTypeLayouts. The name is then normalised and an overwrite confirmed before the
 * export is written. The chosen layout is returned whenever the dialog was not cancelled, even if
 * no file was written.
 */
#include "ui/mbus_network/ede_export_step.h"

#include "core/common/safe_file.h"
#include "core/ede/ede_export.h"
#include "core/mbus_network/editor_messages.h"
#include "core/shell/catalogue.h"
#include "io/common/qt_text.h"
#include "ui/common/prompter.h"

#include <algorithm>
#include <array>

namespace tessaril {
namespace {

constexpr const char* kCsvPattern = " (*.csv)";

// The layout of each file type the save dialog offers, in the order offered.
constexpr std::array kTypeLayouts = {EdeLayout::Product, EdeLayout::Standard};

// The order must match kTypeLayouts, because the index of the chosen type selects the layout.
QStringList file_types(const Catalogue& catalogue)
{
    return {qt_text(catalogue.text(kMsgEdeProductLayout)) + kCsvPattern,
            qt_text(catalogue.text(kMsgEdeStandardLayout)) + kCsvPattern};
}

int type_of(EdeLayout layout)
{
    // The position of `layout` in kTypeLayouts, used as the type preselected in the dialog.
    return static_cast<int>(std::ranges::find(kTypeLayouts, layout) - kTypeLayouts.begin());
}

} // namespace

std::optional<EdeLayout> BACnet_EDE_File(const Catalogue& catalogue, Prompter& prompter,
                                         const std::filesystem::path& project,
                                         std::string_view project_name, EdeLayout layout)
{
    const auto chosen = prompter.save_typed_file(qt_text(catalogue.text(kMsgEdeStep)), to_qstring(project),
                                                 file_types(catalogue), type_of(layout));
    if (!chosen)
        return std::nullopt;
    // at() throws if the dialog returns a type index outside the array.
    const EdeLayout chosen_layout = kTypeLayouts.at(static_cast<std::size_t>(chosen->type));
    const auto file = to_path(qt_text(ede_file_name(chosen->file.toStdString())));
    // The default answer is Cancel; No and Cancel both skip writing, and the chosen layout is
    // still returned.
    if (name_exists(file)
        && prompter.confirm_yes_no_cancel(qt_text(catalogue.text(kMsgFileExistsOverwrite)), Prompter::Answer::Cancel)
               != Prompter::Answer::Yes)
        return chosen_layout;
    // The current local time is passed to the export along with the project name.
    const auto written = export_ede_file(project, file, project_name, local_time_now(), chosen_layout);
    if (!written)
        prompter.error(qt_text(written.error()));
    return chosen_layout;
}

} // namespace tessaril
