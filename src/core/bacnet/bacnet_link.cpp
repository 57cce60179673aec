/*
 * Builds and parses BACnet/IP datagrams: a four-byte BVLC header, then an NPDU header with
 * optional routing addresses, then the APDU. encode_unicast writes the headers with placeholder
 * bytes, appends routes, hop count and APDU, and then fills in the length and control byte.
 * decode_frame runs read_bvlc, reads the NPDU control byte, and reads routes through read_route in
 * destination-then-source order. It returns a Frame whose apdu is a view into the datagram, so the
 * datagram must outlive the frame.
 */
#include "core/bacnet/bacnet_link.h"

#include <string>

namespace tessaril::bacnet {
namespace {

constexpr std::uint8_t kBvlcType = 0x81;
constexpr std::size_t kBvlcHeader = 4;
constexpr std::size_t kForwardedAddress = 6; // the original sender's IPv4 address and port
constexpr std::uint8_t kNpduVersion = 0x01;
constexpr std::uint8_t kNetworkMessage = 0x80;
constexpr std::uint8_t kDestinationPresent = 0x20;
constexpr std::uint8_t kSourcePresent = 0x08;
constexpr std::uint8_t kExpectingReply = 0x04;
constexpr std::uint8_t kHopCount = 255;

// Writes the network number big-endian, then a one-byte address length, then the address. For
// example, network 5 with address {0x21} becomes 00 05 01 21.
void put_route(Bytes& out, const Route& route)
{
    out.push_back(static_cast<std::uint8_t>(route.network >> 8));
    out.push_back(static_cast<std::uint8_t>(route.network));
    out.push_back(static_cast<std::uint8_t>(route.address.size()));
    out.insert(out.end(), route.address.begin(), route.address.end());
}

// Reads the layout put_route writes; `which` only names the route in the error text. A length byte
// of zero yields an empty address.
std::expected<Route, Malformed> read_route(ByteReader& in, std::string_view which)
{
    const auto network = in.be(2);
    const auto length = in.u8();
    if (!network || !length)
        return std::unexpected("the " + std::string(which) + " network address is cut off");
    const auto address = in.take(*length);
    if (!address)
        return std::unexpected("the " + std::string(which) + " station address is cut off");
    return Route{static_cast<std::uint16_t>(*network), {address->begin(), address->end()}};
}

// Leaves the reader at the first NPDU byte. Only unicast, broadcast and forwarded functions pass;
// a forwarded NPDU has its 6-byte original address skipped and dropped.
std::expected<void, Malformed> read_bvlc(ByteReader& in, std::size_t size, Frame& frame)
{
    const auto type = in.u8();
    const auto function = in.u8();
    const auto length = in.be(2);
    if (!type || !function || !length)
        return std::unexpected("shorter than a BVLC header");
    if (*type != kBvlcType)
        return std::unexpected("not a BACnet/IP datagram (BVLC type " + std::to_string(*type) + ")");
    // The BVLC length counts the whole datagram including its header, so both trailing bytes and
    // truncation are rejected here.
    if (*length != size)
        return std::unexpected("the BVLC length " + std::to_string(*length) + " is not the datagram's "
                               + std::to_string(size));
    frame.function = *function;
    if (*function == kForwardedNpdu) {
        if (!in.take(kForwardedAddress))
            return std::unexpected("the forwarded NPDU's original address is cut off");
    } else if (*function != kOriginalUnicast && *function != kOriginalBroadcast) {
        return std::unexpected("BVLC function " + std::to_string(*function) + " carries no NPDU");
    }
    return {};
}

} // namespace

Bytes encode_unicast(ByteSpan apdu, bool expecting_reply, const std::optional<Route>& destination,
                     const std::optional<Route>& source)
{
    // Bytes 2 and 3 hold the length and byte 5 (kBvlcHeader + 1) holds the control byte; both are
    // placeholders filled in once the routes and APDU are known.
    Bytes out = {kBvlcType, kOriginalUnicast, 0, 0, kNpduVersion, 0};
    std::uint8_t control = expecting_reply ? kExpectingReply : 0;
    if (destination) {
        control |= kDestinationPresent;
        put_route(out, *destination);
    }
    if (source) {
        control |= kSourcePresent;
        put_route(out, *source);
    }
    // The hop count follows both routes and is written only with a destination, the same order
    // decode_frame reads.
    if (destination)
        out.push_back(kHopCount);
    out[kBvlcHeader + 1] = control;
    out.insert(out.end(), apdu.begin(), apdu.end());
    // For example, a 10-byte APDU with no routes gives 6 + 10 = 16, written as 00 10.
    out[2] = static_cast<std::uint8_t>(out.size() >> 8);
    out[3] = static_cast<std::uint8_t>(out.size());
    return out;
}

std::expected<Frame, Malformed> decode_frame(ByteSpan datagram)
{
    ByteReader in(datagram);
    Frame frame;
    if (auto bvlc = read_bvlc(in, datagram.size(), frame); !bvlc)
        return std::unexpected(bvlc.error());
    const auto version = in.u8();
    const auto control = in.u8();
    if (!version || !control)
        return std::unexpected("the NPDU header is cut off");
    if (*version != kNpduVersion)
        return std::unexpected("NPDU version " + std::to_string(*version));
    if (*control & kDestinationPresent) {
        auto route = read_route(in, "destination");
        if (!route)
            return std::unexpected(route.error());
        frame.destination = std::move(*route);
    }
    if (*control & kSourcePresent) {
        auto route = read_route(in, "source");
        if (!route)
            return std::unexpected(route.error());
        frame.source = std::move(*route);
    }
    // The hop count is read only to move past it; its value is not kept.
    if ((*control & kDestinationPresent) && !in.u8())
        return std::unexpected("the hop count is cut off");
    frame.expecting_reply = (*control & kExpectingReply) != 0;
    frame.network_message = (*control & kNetworkMessage) != 0;
    // Everything after the headers is taken as the APDU, as a view into `datagram`.
    frame.apdu = datagram.subspan(in.position());
    // A network-layer message may have an empty remainder, but an APDU-carrying NPDU may not.
    if (!frame.network_message && frame.apdu.empty())
        return std::unexpected("the NPDU carries no APDU");
    return frame;
}

} // namespace tessaril::bacnet
