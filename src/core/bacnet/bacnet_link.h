#pragma once
// The BACnet/IP datagram around an APDU: the BVLC header (only the unicast,
// broadcast and forwarded NPDU functions carry one) and the NPDU with its
// optional destination and source network addresses.

#include "core/bacnet/bacnet_tags.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

namespace tessaril::bacnet {

inline constexpr std::uint16_t kDefaultPort = 0xBAC0; // 47808

// BVLC functions.
enum BvlcFunction : std::uint8_t {
    kBvlcResult = 0x00,
    kForwardedNpdu = 0x04,
    kOriginalUnicast = 0x0A,
    kOriginalBroadcast = 0x0B,
};

// A station on another BACnet network, reached through a router: the network
// number and the station's address there (an MS/TP station has a one-byte address).
struct Route {
    std::uint16_t network = 0;
    std::vector<std::uint8_t> address;

    bool operator==(const Route&) const = default;
};

// What a received datagram carries.
struct Frame {
    std::uint8_t function = kOriginalUnicast;
    std::optional<Route> destination;
    std::optional<Route> source;
    bool expecting_reply = false;
    bool network_message = false; // a network-layer message, not an APDU
    ByteSpan apdu;                // within the datagram
};

// The datagram that carries `apdu` as an original unicast NPDU, to `destination`
// when it lies behind a router; `source` is set by a router answering for a
// station behind it.
Bytes encode_unicast(ByteSpan apdu, bool expecting_reply, const std::optional<Route>& destination = {},
                     const std::optional<Route>& source = {});

// The NPDU carried by `datagram`; the reason when it is not a BACnet/IP datagram
// carrying one.
[[nodiscard]] std::expected<Frame, Malformed> decode_frame(ByteSpan datagram);

} // namespace tessaril::bacnet
