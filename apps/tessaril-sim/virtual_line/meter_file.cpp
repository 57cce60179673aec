/*
 * Turns the simulator's JSON meter description into a MeterLine. parse_meter_json reads the
 * collisions choice and hands each entry of the meter list to meter_of, which checks the primary
 * address, decodes the hex frames and takes the identification number either from "id" or from the
 * first frame. The first bad meter stops the parse, and its error is prefixed with the meter's
 * number and name; load_meter_file then puts the file path in front.
 */
#include "virtual_line/meter_file.h"

#include "core/common/safe_file.h"
#include "core/scan/hex_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tessaril::sim {
namespace {

constexpr int kHighestPrimary = 250;

// The identification number "12345678" as its BCD digits 0x12345678.
std::optional<std::uint32_t> bcd_id(const QString& text)
{
    // At most eight digits are allowed, one per 4-bit nibble of 32 bits. For example, "42" gives
    // 0x42, and an empty text is refused.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t id = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        id = id << 4 | static_cast<std::uint32_t>(c.unicode() - u'0');
    }
    return id;
}

std::expected<std::vector<std::uint8_t>, std::string> frame_of(const QJsonValue& value)
{
    if (!value.isString())
        return std::unexpected(std::string("a frame is not a text of hex bytes"));
    auto bytes = parse_hex_bytes(value.toString().toStdString());
    if (!bytes)
        return std::unexpected("a frame is not hex bytes: " + bytes.error());
    // An empty frame is refused, because the first frame may be read for the id and every frame is
    // sent back whole as a reply.
    if (bytes->empty())
        return std::unexpected(std::string("a frame is empty"));
    return bytes;
}

std::expected<VirtualMeter, std::string> meter_of(const QJsonObject& object)
{
    VirtualMeter meter;
    const auto primary = object.value("primary");
    // A missing or non-numeric primary is caught by isDouble. Fractions such as 5.5 and values
    // outside 0 to 250 are refused too.
    const double number = primary.toDouble(-1);
    if (!primary.isDouble() || number != std::floor(number) || number < 0 ||
        number > kHighestPrimary)
        return std::unexpected(std::string("\"primary\" must be a whole number 0 to 250"));
    meter.primary = static_cast<std::uint8_t>(number);

    const auto frames = object.value("frames");
    if (!frames.isArray() || frames.toArray().isEmpty())
        return std::unexpected(std::string("\"frames\" must be a list of at least one frame"));
    for (const auto& value : frames.toArray()) {
        auto frame = frame_of(value);
        if (!frame)
            return std::unexpected(frame.error());
        meter.frames.push_back(std::move(*frame));
    }

    // A given "id" takes precedence over the first frame. A non-string "id" reads as an empty text
    // and is refused.
    if (object.contains("id")) {
        const auto id = bcd_id(object.value("id").toString());
        if (!id)
            return std::unexpected(std::string("\"id\" must be a text of 1 to 8 decimal digits"));
        meter.id = *id;
    } else {
        const auto& first = meter.frames.front();
        if (first.size() < 11)
            return std::unexpected(std::string("no \"id\" and the first frame is too short "
                                               "to hold one"));
        // Without "id", the number is bytes 7 to 10 of the first frame, low byte first: bytes 78
        // 56 34 12 give 0x12345678.
        meter.id = static_cast<std::uint32_t>(first[7] | first[8] << 8 | first[9] << 16) |
                   static_cast<std::uint32_t>(first[10]) << 24;
    }
    return meter;
}

std::string meter_name(const QJsonObject& object, qsizetype index)
{
    const auto name = object.value("name").toString();
    // Meters are numbered from 1, for example "meter 2 (heat meter)", or just "meter 2" when there
    // is no name.
    return "meter " + std::to_string(index + 1) +
           (name.isEmpty() ? "" : " (" + name.toStdString() + ")");
}

} // namespace

std::expected<MeterLine, std::string> parse_meter_json(const std::string& text)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (document.isNull())
        return std::unexpected("not JSON: " + error.errorString().toStdString() + " at offset " +
                               std::to_string(error.offset));
    // A root that is not an object reads as empty, which then fails on the missing "meters" list.
    const auto root = document.object();
    MeterLine line;
    // An absent or non-string "collisions" value reads as "garbled".
    const auto collisions = root.value("collisions").toString("garbled");
    if (collisions != "garbled" && collisions != "ack")
        return std::unexpected(std::string("\"collisions\" must be \"garbled\" or \"ack\""));
    line.collisions = collisions == "ack" ? CollisionReply::Ack : CollisionReply::Garbled;
    const auto meters = root.value("meters");
    if (!meters.isArray())
        return std::unexpected(std::string("\"meters\" must be a list"));
    const auto list = meters.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A list entry that is not an object reads as empty, so it fails on its missing "primary".
        const auto object = list.at(i).toObject();
        auto meter = meter_of(object);
        if (!meter)
            return std::unexpected(meter_name(object, i) + ": " + meter.error());
        line.meters.push_back(std::move(*meter));
    }
    return line;
}

std::expected<MeterLine, std::string> load_meter_file(const std::filesystem::path& file)
{
    const auto text = read_whole_file(file);
    if (!text)
        return std::unexpected(text.error());
    auto line = parse_meter_json(*text);
    if (!line)
        return std::unexpected(file.string() + ": " + line.error());
    return line;
}

} // namespace tessaril::sim
