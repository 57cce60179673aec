/*
 * Reads bank images from one file or from a folder, and writes a recovered configuration into a
 * newly created folder. read_bank_images picks between the single file and every image-named file
 * of a folder. create_recovered_configuration refuses an existing name, makes the folder and its
 * bin folder, and writes the files through write_recovered_files. On failure it removes the folder
 * again.
 */
#include "core/recovery/recovered_files.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/image_kind.h"
#include "core/comm_settings/pargen_file.h"
#include "core/common/in_quotes.h"
#include "core/common/safe_file.h"
#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/network_writer.h"

#include <algorithm>

namespace tessaril::compiler {
namespace {

namespace fs = std::filesystem;

std::expected<BankImage, std::string> read_image(const fs::path& file)
{
    // Reading stops at kImageReadLimit, and the error text from read_whole_file is passed on
    // unchanged.
    auto bytes = read_whole_file(file, kImageReadLimit);
    if (!bytes)
        return std::unexpected(bytes.error());
    // Only the file name is kept, not the path, so images are later matched by name alone.
    return BankImage{file.filename().string(), std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
}

std::expected<std::vector<BankImage>, std::string> read_folder(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    // Iteration stops at the first error, which then fails the whole folder; files not named as a
    // bank image are skipped.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (bank_image_file_name(it->path().filename().string()))
            files.push_back(it->path());
    if (error)
        return std::unexpected("Cannot read the folder \"" + folder.string() + "\": " + error.message());
    if (files.empty())
        return std::unexpected("The folder \"" + folder.string() + "\" holds no bank image (" + bank_image_names() + ")");
    // Sorting the paths makes the image order independent of the directory listing order.
    std::ranges::sort(files);
    std::vector<BankImage> images;
    // The first file that cannot be read fails the whole folder; no partial list is returned.
    for (const auto& file : files) {
        auto image = read_image(file);
        if (!image)
            return std::unexpected(image.error());
        images.push_back(std::move(*image));
    }
    return images;
}

} // namespace

std::expected<std::vector<BankImage>, std::string> read_bank_images(const fs::path& path)
{
    std::error_code error;
    // An error from is_directory counts as not a folder, so the path is read as a file and
    // read_image reports the problem.
    if (fs::is_directory(path, error))
        return read_folder(path);
    auto image = read_image(path);
    if (!image)
        return std::unexpected(image.error());
    return std::vector<BankImage>{std::move(*image)};
}

std::expected<void, std::string> write_recovered_files(const fs::path& folder,
                                                       const RecoveredConfiguration& configuration)
{
    // ParGen.xml is written only when settings were recovered; the files are written in order, and
    // the first failure stops the rest.
    if (configuration.settings)
        if (auto written = save_comm_settings(folder / kParGenFile, *configuration.settings); !written)
            return written;
    if (auto written = write_network(folder / kMBusFile, configuration.nodes, configuration.wireless); !written)
        return written;
    return save_bdt_file(folder / kBdtFile, configuration.broadcast_rows);
}

std::expected<void, NewFolderError> create_recovered_configuration(const fs::path& folder,
                                                                   const RecoveredConfiguration& configuration)
{
    const auto exists = [&folder] {
        return NewFolderError{NewFolderProblem::Exists,
                              in_quotes(folder.string()) + " exists already; a recovery never writes into it"};
    };
    // An existing name is refused before any attempt to create the folder.
    if (name_exists(folder))
        return std::unexpected(exists());
    std::error_code error;
    if (!fs::create_directory(folder, error)) {
        // false with no error means the name exists, and file_exists is treated the same, which
        // covers a name made between the check above and this call.
        if (!error || error == std::errc::file_exists)
            return std::unexpected(exists());
        return std::unexpected(NewFolderError{NewFolderProblem::CannotCreate,
                                              "Cannot create the folder " + in_quotes(folder.string()) + ": " + error.message()});
    }
    // From here on the folder is ours, so every failure removes it with whatever was written;
    // removal errors are ignored.
    const auto fail = [&folder](NewFolderProblem problem, std::string message) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return std::unexpected(NewFolderError{problem, std::move(message)});
    };
    // bank_folder(folder) is created empty inside the new folder.
    if (fs::create_directory(bank_folder(folder), error); error)
        return fail(NewFolderProblem::CannotCreate,
                    "Cannot create the folder " + in_quotes(bank_folder(folder).string()) + ": " + error.message());
    if (const auto written = write_recovered_files(folder, configuration); !written)
        return fail(NewFolderProblem::CannotWrite, written.error());
    return {};
}

} // namespace tessaril::compiler
