/*
 * Rebuilds a configuration from bank image files under a new name. The name is checked first, then
 * the user picks an image or a folder, and the images are read, turned into a configuration and
 * written into a new project folder. The result is compiled again and compared with the images,
 * and one message reports the outcome and anything the images could not carry. Each failure is
 * shown as an error and gives false; true comes only once the folder has been created.
 */
#include "ui/shell/recover_from_images.h"

#include "core/recovery/recompilation.h"
#include "core/recovery/recovered_files.h"
#include "core/recovery/recovery_messages.h"
#include "core/shell/project_folders.h"
#include "ui/common/prompter.h"
#include "ui/shell/app_state.h"

#include <QStringList>

#include <expected>
#include <filesystem>
#include <optional>
#include <vector>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using compiler::BankImage;

// Catalogue entries of the recovery.
enum Text : int {
    // Catalogue entry numbers, turned into text through state.text.
    kChooseImage = 2403,
    kImageFilter = 2404,
    kCannotRecover = 2405,
    kFolderHoldsMore = 2406,
    kTakeTheFolder = 2407,
    kRecovered = 2408,
    kNotCarried = 2409,
    kAllCarried = 2410,
};

using Images = std::expected<std::vector<BankImage>, std::string>;

QString file_names(const std::vector<BankImage>& images)
{
    QStringList names;
    for (const auto& image : images)
        names << qt_text(image.file_name);
    return names.join(", ");
}

// The images to recover from: those of a chosen folder, or the chosen image,
// with the other bank images of its folder when the user takes them too.
Images images_to_recover(const AppState& state, Prompter& prompter, const fs::path& chosen)
{
    std::error_code error;
    // The error_code overload does not throw; on an error it gives false, so the choice is read as
    // a single image.
    if (fs::is_directory(chosen, error))
        return compiler::read_bank_images(chosen);
    const auto folder = compiler::read_bank_images(chosen.parent_path());
    // The folder is offered only when it reads and holds more than one image, with Yes as the
    // default answer; if it is declined or unreadable, only the chosen file is read.
    if (folder && folder->size() > 1
        && prompter.confirm_yes_no(state.text(kFolderHoldsMore) + "\n" + file_names(*folder) + "\n\n"
                                   + state.text(kTakeTheFolder),
                                  Prompter::Answer::Yes))
        return folder;
    return compiler::read_bank_images(chosen);
}

QString bullet(const std::string& line)
{
    // The newline comes first, so each bullet starts on its own line under the heading before it.
    return "\n\u2022 " + qt_text(line);
}

// What the images could not carry, one note a line.
QString notes_text(const AppState& state, const compiler::RecoveredConfiguration& configuration)
{
    // With no notes, a single sentence says everything was carried.
    if (configuration.notes.empty())
        return state.text(kAllCarried);
    QString text = state.text(kNotCarried);
    for (const auto& note : configuration.notes)
        text += bullet(compiler::note_text(note, state.catalogue));
    return text;
}

std::string parts_text(const std::vector<compiler::ImageDifference>& differences)
{
    std::string out;
    for (const auto& difference : differences) {
        // Differences are joined with commas, for example "header, table".
        if (!out.empty())
            out += ", ";
        out += compiler::difference_text(difference);
    }
    return out;
}

// Whether the recovered configuration, compiled again, gives back the images it
// came from, byte for byte, and where not.
QString comparison_text(const AppState& state, const compiler::Recompilation& recompiled)
{
    // When the recovered configuration does not compile, the compiler's messages are listed
    // instead of any comparison.
    if (recompiled.result.status == compiler::CompileStatus::Refused) {
        QString text = state.text(compiler::kMsgRecoveredDoesNotCompile);
        for (const auto& message : recompiled.result.messages)
            text += bullet(message);
        return text;
    }
    if (recompiled.same())
        return state.text(compiler::kMsgImagesCameBack);
    QString text = state.text(compiler::kMsgImagesDiffer);
    for (const auto& check : recompiled.checks) {
        // Only the images that differ are listed; an image the compile did not produce gets the
        // not-compiled entry with the same arguments.
        if (check.same())
            continue;
        const std::vector<std::string> arguments{check.file_name, parts_text(check.differences)};
        text += bullet(catalogue_message(state.catalogue,
                                          check.recompiled ? compiler::kImageDiffersIn : compiler::kImageNotCompiled,
                                          arguments));
    }
    return text;
}

void refuse(const AppState& state, Prompter& prompter, const std::string& reason)
{
    prompter.error(state.text(kCannotRecover) + "\n\n" + qt_text(reason));
}

} // namespace

bool recovery_name_accepted(const AppState& state, Prompter& prompter, const std::string& name)
{
    // A refusal comes back as a catalogue entry number.
    if (const auto refused = Controllo_New_Project(state.folders.Dir_Projects, name)) {
        prompter.error(state.text(*refused));
        return false;
    }
    return true;
}

bool recover_from_images(const AppState& state, Prompter& prompter, const std::string& name)
{
    if (!recovery_name_accepted(state, prompter, name))
        return false;
    // The dialog opens in the projects folder; a cancelled dialog returns false without a message.
    const auto chosen = prompter.open_file(state.text(kChooseImage), to_qstring(state.folders.Dir_Projects),
                                           state.text(kImageFilter));
    if (!chosen)
        return false;
    const auto images = images_to_recover(state, prompter, to_path(*chosen));
    if (!images) {
        refuse(state, prompter, images.error());
        return false;
    }
    return recover_read_images(state, prompter, name, *images);
}

bool recover_read_images(const AppState& state, Prompter& prompter, const std::string& name,
                         const std::vector<BankImage>& images)
{
    const auto configuration = compiler::recover_configuration(images);
    if (!configuration) {
        refuse(state, prompter, configuration.error());
        return false;
    }
    const auto folder = project_path(state.folders.Dir_Projects, name);
    // The configuration is rebuilt in memory before any folder is made, so a failed rebuild leaves
    // nothing on disk.
    if (const auto created = compiler::create_recovered_configuration(folder, *configuration); !created) {
        refuse(state, prompter, created.error().message);
        return false;
    }
    // Compiled in memory, as into a scratch folder: the new configuration's bin/ stays empty.
    const auto recompiled = compiler::recompile(folder, images);
    // One message holds the name, the image files, the comparison and the notes, separated by
    // blank lines.
    prompter.information(state.text(kRecovered) + qt_text(name) + " (" + file_names(images) + ")\n\n"
                         + comparison_text(state, recompiled) + "\n\n" + notes_text(state, *configuration));
    return true;
}

} // namespace tessaril
