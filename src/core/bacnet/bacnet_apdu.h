#pragma once
// The APDUs of the device check, encoded and decoded as plain functions over
// bytes: Who-Is and I-Am, ReadProperty and ReadPropertyMultiple with their
// ComplexACKs, and the SimpleACK, Error, Reject and Abort replies.

#include "core/bacnet/bacnet_numbers.h"
#include "core/bacnet/bacnet_tags.h"
#include "core/bacnet/bacnet_values.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <variant>
#include <vector>

namespace tessaril::bacnet {

struct WhoIs {
    std::optional<std::uint32_t> low;  // both or neither
    std::optional<std::uint32_t> high;
    bool operator==(const WhoIs&) const = default;
};

struct IAm {
    ObjectId device;
    std::uint32_t max_apdu = kLargestApdu;
    std::uint32_t segmentation = kNoSegmentation;
    std::uint32_t vendor = 0;
    bool operator==(const IAm&) const = default;
};

struct PropertyRef {
    std::uint32_t property = 0;
    std::optional<std::uint32_t> index;
    bool operator==(const PropertyRef&) const = default;
};

struct ReadPropertyRequest {
    ObjectId object;
    PropertyRef ref;
    bool operator==(const ReadPropertyRequest&) const = default;
};

struct ReadAccessSpec {
    ObjectId object;
    std::vector<PropertyRef> properties;
    bool operator==(const ReadAccessSpec&) const = default;
};

struct ErrorPair {
    std::uint32_t error_class = 0;
    std::uint32_t code = 0;
    bool operator==(const ErrorPair&) const = default;
};

struct ReadPropertyAck {
    ObjectId object;
    PropertyRef ref;
    std::vector<Value> values;
    bool operator==(const ReadPropertyAck&) const = default;
};

// One property of a ReadPropertyMultiple reply: its values, or why it has none.
struct PropertyResult {
    PropertyRef ref;
    std::variant<std::vector<Value>, ErrorPair> result;
    bool operator==(const PropertyResult&) const = default;
};

struct ReadAccessResult {
    ObjectId object;
    std::vector<PropertyResult> properties;
    bool operator==(const ReadAccessResult&) const = default;
};

// The header of each APDU type; the service data stays in `payload`.
struct ConfirmedRequest {
    std::uint8_t invoke_id = 0;
    std::uint8_t service = 0;
    std::uint32_t max_apdu = 0;        // the largest reply the client takes
    bool segmented_accepted = false;   // the client takes a segmented reply
    bool segmented = false;            // the request itself is a segment
    ByteSpan payload;
};
struct UnconfirmedRequest {
    std::uint8_t service = 0;
    ByteSpan payload;
};
struct SimpleAck {
    std::uint8_t invoke_id = 0;
    std::uint8_t service = 0;
};
struct ComplexAck {
    std::uint8_t invoke_id = 0;
    std::uint8_t service = 0;
    bool segmented = false;
    ByteSpan payload;
};
struct ErrorPdu {
    std::uint8_t invoke_id = 0;
    std::uint8_t service = 0;
    ErrorPair error;
};
struct RejectPdu {
    std::uint8_t invoke_id = 0;
    std::uint8_t reason = 0;
};
struct AbortPdu {
    std::uint8_t invoke_id = 0;
    std::uint8_t reason = 0;
    bool from_server = false;
};
// A segment acknowledgement or an APDU type this system does not use.
struct OtherPdu {
    std::uint8_t type = 0;
};

using Apdu = std::variant<ConfirmedRequest, UnconfirmedRequest, SimpleAck, ComplexAck, ErrorPdu, RejectPdu,
                          AbortPdu, OtherPdu>;

// Encoding.
Bytes encode_who_is(const WhoIs& request);
Bytes encode_i_am(const IAm& announcement);
// A confirmed request that accepts no segmented reply of more than `max_apdu` bytes.
Bytes encode_read_property(std::uint8_t invoke_id, std::uint32_t max_apdu, const ReadPropertyRequest& request);
Bytes encode_read_property_multiple(std::uint8_t invoke_id, std::uint32_t max_apdu,
                                    const std::vector<ReadAccessSpec>& specs);
Bytes encode_read_property_ack(std::uint8_t invoke_id, const ReadPropertyAck& ack);
Bytes encode_read_property_multiple_ack(std::uint8_t invoke_id, const std::vector<ReadAccessResult>& results);
Bytes encode_simple_ack(std::uint8_t invoke_id, std::uint8_t service);
Bytes encode_error(std::uint8_t invoke_id, std::uint8_t service, ErrorPair error);
Bytes encode_reject(std::uint8_t invoke_id, std::uint8_t reason);
Bytes encode_abort(std::uint8_t invoke_id, std::uint8_t reason, bool from_server);

// The largest APDU the code of a confirmed request's header stands for.
std::uint32_t max_apdu_of_code(std::uint8_t code);

// Decoding; each refuses what is not its message with the reason.
[[nodiscard]] std::expected<Apdu, Malformed> decode_apdu(ByteSpan apdu);
[[nodiscard]] std::expected<WhoIs, Malformed> decode_who_is(ByteSpan payload);
[[nodiscard]] std::expected<IAm, Malformed> decode_i_am(ByteSpan payload);
[[nodiscard]] std::expected<ReadPropertyRequest, Malformed> decode_read_property(ByteSpan payload);
[[nodiscard]] std::expected<std::vector<ReadAccessSpec>, Malformed> decode_read_property_multiple(ByteSpan payload);
[[nodiscard]] std::expected<ReadPropertyAck, Malformed> decode_read_property_ack(ByteSpan payload);
[[nodiscard]] std::expected<std::vector<ReadAccessResult>, Malformed> decode_read_property_multiple_ack(
    ByteSpan payload);

} // namespace tessaril::bacnet
