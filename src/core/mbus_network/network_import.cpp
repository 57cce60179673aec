/*
 * Copies another network file over the configuration's file, byte for byte. It first checks that
 * the editor can read the source, then asks before replacing an existing target.
 */
#include "core/mbus_network/network_import.h"

#include "core/common/safe_file.h"
#include "core/common/xml_file.h"
#include "core/mbus_network/network_editor_reader.h"

namespace tessaril {

std::expected<ImportOutcome, std::string> import_network(const std::filesystem::path& source,
                                                         const std::filesystem::path& target,
                                                         const std::function<bool()>& may_replace)
{
    // The source is read whole, up to the XML size limit, so the same bytes are both checked and
    // written.
    const auto bytes = read_whole_file(source, kXmlFileLimit);
    if (!bytes)
        return std::unexpected(bytes.error());
    // Only a network the editor can read replaces the configuration's file.
    if (auto error = parse_network_for_editor(*bytes, source.string()).error)
        return std::unexpected(std::move(*error));
    // When the target does not exist it is written without asking; may_replace is called only when
    // a file would be replaced.
    if (name_exists(target) && !may_replace())
        return ImportOutcome::Declined;
    if (auto written = write_file_safely(target, *bytes); !written)
        return std::unexpected(written.error());
    return ImportOutcome::Imported;
}

} // namespace tessaril
