// tessaril-cli recover IMAGE_OR_BIN_DIR NEW_PROJECT_DIR: rebuilds a configuration
// from its bank images in a new folder, compiles it, and says whether the images
// come out the same, byte for byte.

#include "cli_command.h"

#include "core/compiler/bank_compiler.h"
#include "core/recovery/recompilation.h"
#include "core/recovery/recovered_files.h"

#include <filesystem>
#include <iostream>

namespace tessaril::cli {
namespace {

// Says for every image given whether it came back byte for byte, or where not.
void report_comparison(const compiler::Recompilation& recompiled)
{
    for (const auto& check : recompiled.checks) {
        // An image given but not produced by the recompile is reported on its own and has no
        // differences to list.
        if (!check.recompiled)
            std::cout << check.file_name << ": the recovered configuration compiles no such image\n";
        else if (check.same())
            std::cout << check.file_name << ": the same, byte for byte\n";
        else {
            std::cout << check.file_name << ": differs in\n";
            for (const auto& difference : check.differences)
                std::cout << "  " << compiler::difference_text(difference) << '\n';
        }
    }
}

} // namespace

int run_recover(std::span<char* const> args)
{
    if (args.size() != 2)
        return kUsage;
    // The new folder is the second argument; the images, a file or a bin folder, are read from the
    // first.
    const std::filesystem::path project = args[1];
    auto images = compiler::read_bank_images(args[0]);
    if (!images) {
        std::cerr << "tessaril-cli: " << images.error() << '\n';
        return kInputError;
    }
    const auto recovered = compiler::recover_configuration(*images);
    // Recovery is finished in memory before any folder is created, so a failure here leaves
    // nothing on disk.
    if (!recovered) {
        std::cerr << "tessaril-cli: " << recovered.error() << "; nothing was written\n";
        return kInputError;
    }
    if (const auto created = compiler::create_recovered_configuration(project, *recovered); !created) {
        std::cerr << "tessaril-cli: " << created.error().message << '\n';
        return kInputError;
    }
    std::cout << "Recovered the configuration " << project.string() << '\n';
    auto recompiled = compiler::recompile(project, *images);
    for (const auto& message : recompiled.result.messages)
        std::cerr << message << '\n';
    // Any status other than Built ends the command, although the recovered configuration folder
    // stays where it was created.
    if (recompiled.result.status != compiler::CompileStatus::Built) {
        std::cerr << "tessaril-cli: the recovered configuration did not compile\n";
        return kInputError;
    }
    // The images are written to the new project's bin folder first; images_written then tells
    // whether that write worked, and the last message gives the reason when it did not.
    compiler::Write_Bank_Files(project, recompiled.result);
    if (!recompiled.result.images_written()) {
        std::cerr << "tessaril-cli: could not write bin/: " << recompiled.result.messages.back() << '\n';
        return kInputError;
    }
    // The comparison and the notes on what the images could not carry are printed before the exit
    // code is chosen, so a mismatch still shows all of them.
    report_comparison(recompiled);
    std::cout << "What the images could not carry:\n";
    // A default Catalogue gives the notes in English, since this command takes no language file.
    const Catalogue english;
    for (const auto& note : recovered->notes)
        std::cout << "  " << compiler::note_text(note, english) << '\n';
    // Even with every file written, a recompile that differs from the given images ends with
    // kInputError.
    if (!recompiled.same()) {
        std::cerr << "tessaril-cli: the recovered configuration compiles to other images\n";
        return kInputError;
    }
    return kSuccess;
}

} // namespace tessaril::cli
