/*
 * Builds the three images of the newer hardware from one configuration. Every limit is checked
 * first, and all violations are returned together before anything is assembled. The settings file
 * is read twice, once per target, each read giving its own block. The choices of the bank3 read
 * alone decide the command names, the name length and whether a broadcast block is built, for both
 * devices. In each block the group counts from that device's object table are stored before
 * seal_settings_block runs, so the sealed block includes them.
 */
#include "core/compiler/newer_images.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/byte_sum.h"
#include "core/bank_image/settings_layout.h"
#include "core/compiler/broadcast_table.h"
#include "core/compiler/compile_limits.h"
#include "core/compiler/node_block.h"
#include "core/compiler/object_table.h"
#include "core/compiler/settings_block.h"
#include "core/compiler/wireless_table.h"

#include <algorithm>

namespace tessaril::compiler {
namespace {

template <typename Bytes>
void copy_into(std::vector<std::uint8_t>& image, const Region& region, const Bytes& bytes)
{
    // The image was value-initialised, so bytes shorter than the region leave the rest of the
    // region zero.
    if (bytes.size() > region.length)
        throw std::length_error("a region overflows its place in the image");
    std::copy(bytes.begin(), bytes.end(), image.begin() + region.offset);
}

void copy_objects(std::vector<std::uint8_t>& image, const Region& region, const ObjectTable& table)
{
    copy_into(image, region, table.records());
    // The name pool is placed directly after the record bytes within the same region.
    std::copy(table.pool().begin(), table.pool().end(),
              image.begin() + region.offset + table.records().size());
}

void store_group_counts(SettingsBlock& block, const ObjectTable& table)
{
    const auto& counts = table.group_counts();
    // Index 0 to 3 holds groups 1 to 4, the order ObjectTable::add counts them in.
    put(block, settings::kGroup1Count, counts[0]);
    put(block, settings::kGroup2Count, counts[1]);
    put(block, settings::kGroup3Count, counts[2]);
    put(block, settings::kGroup4Count, counts[3]);
}

struct SettingsPass {
    SettingsBlock block{};
    SettingsChoices choices;
};

SettingsPass read_settings(const SettingsFile& s, SettingsTarget target)
{
    SettingsPass pass;
    // fill_settings_block writes the block and returns the choices read from the file, which the
    // later steps depend on.
    pass.choices = fill_settings_block(pass.block, s, target);
    return pass;
}

std::vector<std::uint8_t> assemble_bank3(const MeterModel& model, SettingsBlock& settings_block,
                                         const ObjectTable& objects,
                                         const std::vector<std::uint8_t>& wired,
                                         const BroadcastBlock& broadcast)
{
    std::vector<std::uint8_t> image(bank3::kLength);
    // Group counts must be stored before sealing, or the sealed block would not cover them.
    store_group_counts(settings_block, objects);
    seal_settings_block(settings_block);
    copy_objects(image, bank3::kObjects, objects);
    copy_into(image, bank3::kWirelessBlock, wireless_node_block(model.wireless));
    copy_into(image, bank3::kWirelessTable, wireless_table_bytes(model.wireless_table));
    copy_into(image, bank3::kSettings, settings_block);
    copy_into(image, bank3::kWiredBlock, wired);
    copy_into(image, bank3::kBroadcast, broadcast);
    return image;
}

std::vector<std::uint8_t> assemble_bank2_esp32(const ObjectTable& objects,
                                               const std::vector<std::uint8_t>& wired,
                                               const BroadcastBlock& broadcast)
{
    std::vector<std::uint8_t> image(esp32::kLength);
    copy_objects(image, esp32::kObjects, objects);
    copy_into(image, esp32::kWiredBlock, wired);
    copy_into(image, esp32::kBroadcast, broadcast);
    return image;
}

} // namespace

std::expected<NewerImages, std::vector<std::string>> build_newer_images(
    const ConfigurationInput& input, const std::optional<MeterLine>& line)
{
    auto bank3_pass = read_settings(input.settings, SettingsTarget::Bank3);
    const auto& choices = bank3_pass.choices;
    const auto model = load_meter_model(input.nodes, ImageGeneration::Newer);
    const auto commands = device_command_names(choices.name_instance, choices.long_names);
    const auto bank3_shape = object_region_shape(bank3::kObjects.device_address, choices.long_names);
    // Errors are collected rather than returned at the first, so the caller receives every
    // exceeded limit in one list.
    auto errors = limit_violations(model, {bank3_shape, commands, true, line.has_value()});
    // The broadcast row count is only checked when BBMD is chosen, since otherwise no broadcast
    // entries are written.
    if (choices.bbmd)
        if (const auto bdt = broadcast_violation(input.broadcast_row_count))
            errors.push_back(*bdt);
    if (!errors.empty())
        return std::unexpected(std::move(errors));

    // Without BBMD a default-constructed block is copied into the broadcast region.
    const BroadcastBlock broadcast = choices.bbmd ? broadcast_block(input.broadcast_entries)
                                                  : BroadcastBlock{};
    NewerImages images;
    // The wired block is built at bank3::kWiredBase because the addresses inside it are base plus
    // offset.
    images.bank3 = assemble_bank3(model, bank3_pass.block,
                                  build_object_table(model, bank3_shape, commands),
                                  wired_node_block(model.wired, bank3::kWiredBase, line), broadcast);

    // The ESP32 pass reuses bank3's choices for names and broadcast; its own block is only used
    // for its bytes.
    auto esp32_pass = read_settings(input.settings, SettingsTarget::Esp32);
    // The table is rebuilt because the ESP32 region address differs, which moves the pool and
    // every name address.
    const auto esp32_objects = build_object_table(
        model, object_region_shape(esp32::kObjects.device_address, choices.long_names), commands);
    store_group_counts(esp32_pass.block, esp32_objects);
    seal_settings_block(esp32_pass.block);
    // bank1_ESP32 is nothing but the sealed ESP32 settings block.
    images.bank1_esp32.assign(esp32_pass.block.begin(), esp32_pass.block.end());
    images.bank2_esp32 = assemble_bank2_esp32(
        esp32_objects, wired_node_block(model.wired, esp32::kWiredBase, line), broadcast);
    return images;
}

} // namespace tessaril::compiler
