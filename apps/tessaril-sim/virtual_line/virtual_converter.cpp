/*
 * Simulates the gateway and its M-Bus line one datagram at a time. Handle first answers the
 * gateway's own commands; only while analyzer mode is on does it pass short and long frames to the
 * M-Bus handlers. Those handlers find the meters a frame reaches (by primary address, broadcast or
 * selection) and answer with an acknowledgement, the no-slave text, a garbled reply or the meter's
 * next response frame. meters_ and line_ run in parallel by index: line_ holds each meter's
 * selection, its last frame sent and its last frame-count bit, all of which resets, selections and
 * reads change.
 */
#include "virtual_line/virtual_converter.h"

#include "core/scan/gateway.h"
#include "core/scan/mbus_wire.h"

#include <algorithm>

namespace tessaril::sim {
namespace {

using mbus::kBroadcast;
using mbus::kBroadcastWithReply;
using mbus::kSelectedSlave;
// A settings frame is the prefix, four baud bytes at 11 to 14, a comma at 15 and the parity byte
// at 16.
constexpr std::size_t kSettingsLength = 17;
constexpr std::size_t kBitsPerCharacter = 11; // start, 8 data, parity, stop

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

bool is(std::span<const std::uint8_t> d, std::string_view text)
{
    return Reply_Is(d, text);
}

// The gateway's line settings frame: "Varnel_S_M:", four baud bytes, ",", parity.
bool is_settings(std::span<const std::uint8_t> d)
{
    return d.size() == kSettingsLength && is(d.first(kSettingsPrefix.size()), kSettingsPrefix) &&
           d[15] == ',';
}

// The byte of a meter's first frame at `at`, or nothing when the frame is shorter.
std::optional<std::uint8_t> header_byte(const VirtualMeter& meter, std::size_t at)
{
    // A meter with no frames, or a first frame that is too short, has no header byte, and it then
    // fails any selection that names that byte.
    if (meter.frames.empty() || meter.frames.front().size() <= at)
        return std::nullopt;
    return meter.frames.front()[at];
}

// Whether a selection byte `mask` (0xFF: any) accepts the header byte `value`.
bool field_matches(std::uint8_t mask, std::optional<std::uint8_t> value)
{
    return mask == 0xFF || (value && *value == mask);
}

} // namespace

// line_ is built after meters_ because meters_ is declared first, so line_ gets exactly one state
// per moved-in meter.
VirtualConverter::VirtualConverter(std::vector<VirtualMeter> meters, CollisionReply collisions)
    : meters_(std::move(meters)), line_(meters_.size()), collisions_(collisions)
{
}

std::optional<std::vector<std::uint8_t>> VirtualConverter::Handle(
    std::span<const std::uint8_t> datagram)
{
    if (auto reply = gateway_command(datagram))
        return reply;
    if (!analyzer_ || datagram.empty())
        return std::nullopt;
    return datagram[0] == mbus::kShortStart ? short_frame(datagram) : long_frame(datagram);
}

double VirtualConverter::Line_Time_Ms(std::span<const std::uint8_t> request,
                                      std::size_t reply_size) const
{
    // Example: a 5-byte request and a 1-byte reply at 2400 baud take 6 * 11 * 1000 / 2400 = 27.5
    // ms. A baud rate of zero or less gives 0.
    if (!analyzer_ || is_gateway_command(request) || baudrate_ <= 0)
        return 0;
    return static_cast<double>((request.size() + reply_size) * kBitsPerCharacter) * 1000.0 /
           baudrate_;
}

bool VirtualConverter::is_gateway_command(std::span<const std::uint8_t> d)
{
    return is(d, kEnableAnalyzerCommand) || is(d, kDisableAnalyzerCommand) || is_settings(d);
}

std::optional<std::vector<std::uint8_t>> VirtualConverter::gateway_command(
    std::span<const std::uint8_t> d)
{
    if (is(d, kEnableAnalyzerCommand)) {
        analyzer_ = true;
        return bytes_of(kAnalyzerEnabledReply);
    }
    if (is(d, kDisableAnalyzerCommand)) {
        analyzer_ = false;
        return bytes_of(kAnalyzerDisabledReply);
    }
    if (is_settings(d)) {
        // The baud rate is big-endian in bytes 11 to 14, so 00 00 09 60 gives 2400. The parity
        // byte is stored as it arrives.
        baudrate_ = static_cast<std::int32_t>(d[11] << 24 | d[12] << 16 | d[13] << 8 | d[14]);
        parity_ = d[16];
        return bytes_of(kSettingsDoneReply);
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> VirtualConverter::short_frame(
    std::span<const std::uint8_t> d)
{
    if (d.size() != 5 || d[4] != mbus::kStop || mbus::checksum(d.subspan(1, 2)) != d[3])
        return std::nullopt;
    const std::uint8_t c = d[1];
    const std::uint8_t address = d[2];
    const auto targets = addressed(address);
    // SND_NKE resets the read position of every addressed meter. When it is sent to the
    // selected-slave address, it also drops their selection.
    if (c == mbus::kSndNke) {
        for (const auto meter : targets) {
            line_[meter].current_frame = -1;
            if (address == kSelectedSlave)
                line_[meter].selected = false;
        }
        return acknowledge(address, targets.size());
    }
    // Only C fields that equal 0x4B once bits 0x20 and 0x10 are cleared, such as 0x5B and 0x7B,
    // are read requests. A broadcast read gets nothing.
    if ((c & 0xCF) != 0x4B || address == kBroadcast || targets.empty())
        return std::nullopt;
    // When several meters read out at once, the reply is always garbled, whatever collisions_
    // says.
    if (targets.size() > 1)
        return std::vector<std::uint8_t>(std::begin(kGarbledReply), std::end(kGarbledReply));
    return read_out(targets.front(), c);
}

std::optional<std::vector<std::uint8_t>> VirtualConverter::long_frame(
    std::span<const std::uint8_t> d)
{
    const auto n = d.size();
    // Both length bytes must equal the frame size minus six, and the checksum covers the bytes
    // from index 4 up to the checksum itself.
    if (n < 9 || d[0] != mbus::kLongStart || d[3] != mbus::kLongStart || d[1] != d[2] ||
        d[1] != n - 6 || d[n - 1] != mbus::kStop || mbus::checksum(d.subspan(4, n - 6)) != d[n - 2])
        return std::nullopt;
    const std::uint8_t address = d[5];
    const std::uint8_t ci = d[6];
    // A selection is a 17-byte frame to the selected-slave address with eight mask bytes at 7 to
    // 14. Any CI other than selection or application reset is ignored.
    if (ci == mbus::kCiSelection && address == kSelectedSlave && n == 17)
        return select(d.subspan(7, 8));
    if (ci != mbus::kCiAppReset)
        return std::nullopt;
    const auto targets = addressed(address);
    for (const auto meter : targets)
        line_[meter].current_frame = -1;
    return acknowledge(address, targets.size());
}

std::optional<std::vector<std::uint8_t>> VirtualConverter::select(
    std::span<const std::uint8_t> mask)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < meters_.size(); ++i) {
        // Every meter's selection is recomputed, so a new selection drops the meters an earlier
        // one chose.
        line_[i].selected = matches(i, mask);
        if (line_[i].selected) {
            line_[i].current_frame = -1;
            ++count;
        }
    }
    if (count == 0)
        return bytes_of(kNoSlaveReply);
    return acknowledge(kSelectedSlave, count);
}

std::optional<std::vector<std::uint8_t>> VirtualConverter::read_out(std::size_t meter,
                                                                    std::uint8_t c)
{
    const auto& frames = meters_[meter].frames;
    if (frames.empty())
        return std::nullopt;
    auto& state = line_[meter];
    // The frame-count bit is 0x20 of C. With two frames, the first read after a reset sends frame
    // 0, a toggled bit then sends frame 1, and the next toggle wraps back to frame 0.
    const bool fcb = (c & 0x20) != 0;
    // The same frame-count bit again asks for the last frame once more.
    if (state.current_frame < 0 || state.last_fcb != fcb)
        state.current_frame = (state.current_frame + 1) % static_cast<int>(frames.size());
    state.last_fcb = fcb;
    return frames[static_cast<std::size_t>(state.current_frame)];
}

std::vector<std::size_t> VirtualConverter::addressed(std::uint8_t address) const
{
    std::vector<std::size_t> targets;
    for (std::size_t i = 0; i < meters_.size(); ++i) {
        const bool reached = address == kBroadcast || address == kBroadcastWithReply ||
                             (address == kSelectedSlave && line_[i].selected) ||
                             (address <= 250 && meters_[i].primary == address);
        if (reached)
            targets.push_back(i);
    }
    return targets;
}

std::optional<std::vector<std::uint8_t>> VirtualConverter::acknowledge(std::uint8_t address,
                                                                       std::size_t count) const
{
    if (address == kBroadcast || count == 0)
        return std::nullopt;
    if (count > 1 && collisions_ == CollisionReply::Garbled)
        return std::vector<std::uint8_t>(std::begin(kGarbledReply), std::end(kGarbledReply));
    return std::vector<std::uint8_t>{mbus::kSingleAck};
}

bool VirtualConverter::matches(std::size_t meter, std::span<const std::uint8_t> mask) const
{
    const auto& m = meters_[meter];
    // The first four mask bytes are the id, low byte first, and each nibble of 0xF is a wildcard:
    // 78 56 FF FF matches any id ending in 5678.
    const std::uint32_t id_mask = static_cast<std::uint32_t>(mask[0]) | mask[1] << 8 |
                                  mask[2] << 16 | static_cast<std::uint32_t>(mask[3]) << 24;
    for (int nibble = 0; nibble < 8; ++nibble) {
        const auto want = (id_mask >> (4 * nibble)) & 0x0F;
        if (want != 0x0F && want != ((m.id >> (4 * nibble)) & 0x0F))
            return false;
    }
    // The manufacturer bytes must either both be 0xFF or both equal bytes 11 and 12 of the first
    // frame. Mask bytes 6 and 7 must each match header bytes 13 and 14, unless they are 0xFF.
    const bool any_manufacturer = mask[4] == 0xFF && mask[5] == 0xFF;
    const bool manufacturer = any_manufacturer || (header_byte(m, 11) == mask[4] &&
                                                   header_byte(m, 12) == mask[5]);
    return manufacturer && field_matches(mask[6], header_byte(m, 13)) &&
           field_matches(mask[7], header_byte(m, 14));
}

} // namespace tessaril::sim
