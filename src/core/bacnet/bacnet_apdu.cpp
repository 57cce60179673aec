/*
 * Encodes and decodes the BACnet application-layer messages of the device check as plain functions
 * between structs and byte vectors. Encoders write the header bytes (PDU type in the high nibble
 * of the first byte, flags in the low nibble, then invoke id and service), then append the service
 * data through an Encoder using context and application tags. decode_apdu only splits a datagram
 * into its header fields and an undecoded payload. The service decoders below then take that
 * payload. Shared helpers read property references, error pairs and ReadPropertyMultiple object
 * lists, so requests and replies share one layout; bad input yields an unexpected string naming
 * what could not be read.
 */
#include "core/bacnet/bacnet_apdu.h"

#include <algorithm>
#include <array>
#include <string>

namespace tessaril::bacnet {
namespace {

// The numbers sit in the top four bits of an APDU's first byte: encoders shift them left by 4 and
// decode_apdu shifts the first byte right by 4.
enum PduType : std::uint8_t {
    kConfirmedRequest = 0,
    kUnconfirmedRequest = 1,
    kSimpleAck = 2,
    kComplexAck = 3,
    kSegmentAck = 4,
    kError = 5,
    kReject = 6,
    kAbort = 7,
};

// Flag bits of the first byte's low nibble: the segment flag is read for confirmed requests and
// ComplexACKs, the accepted-segmentation flag for confirmed requests, the server flag for Aborts.
constexpr std::uint8_t kSegmentedMessage = 0x08;
constexpr std::uint8_t kSegmentedResponseAccepted = 0x02;
constexpr std::uint8_t kAbortFromServer = 0x01;
// The position in this table is the code carried in a confirmed request's header; the entry is the
// byte size that code stands for.
constexpr std::array<std::uint32_t, 6> kMaxApduSizes = {50, 128, 206, 480, 1024, 1476};
// No property the device check reads holds more values than a datagram has bytes.
constexpr std::size_t kValueLimit = 0xFFFF;

std::uint8_t max_apdu_code(std::uint32_t max_apdu)
{
    // Picks the largest code whose size does not exceed max_apdu. Example: for 1000, 50, 128, 206
    // and 480 fit but 1024 does not, giving code 3 (480 bytes). Anything below 128, even below 50,
    // gives code 0.
    std::size_t code = 0;
    while (code + 1 < kMaxApduSizes.size() && kMaxApduSizes[code + 1] <= max_apdu)
        ++code;
    return static_cast<std::uint8_t>(code);
}

Bytes confirmed_header(std::uint8_t invoke_id, std::uint32_t max_apdu, std::uint8_t service)
{
    // No flag bits are set, so the request is never segmented and accepts no segmented reply.
    return {static_cast<std::uint8_t>(kConfirmedRequest << 4), max_apdu_code(max_apdu), invoke_id, service};
}

void put_ref(Encoder& out, const PropertyRef& ref, std::uint8_t property_tag)
{
    // Callers pass tag 1 for ReadProperty, 0 for ReadPropertyMultiple requests and 2 inside their
    // replies; the array index, when set, goes under the next tag number.
    out.context_enumerated(property_tag, ref.property);
    if (ref.index)
        out.context_unsigned(property_tag + 1, *ref.index);
}

std::expected<PropertyRef, Malformed> read_ref(Decoder& in, std::uint8_t property_tag)
{
    const auto property = in.context_unsigned(property_tag);
    if (!property)
        return std::unexpected("property identifier: " + property.error());
    PropertyRef ref{static_cast<std::uint32_t>(*property), std::nullopt};
    // The index is optional, so it is read only when the next item is context tag property_tag +
    // 1; anything else is left for the caller.
    if (in.next_is_context(property_tag + 1)) {
        const auto index = in.context_unsigned(property_tag + 1);
        if (!index)
            return std::unexpected("array index: " + index.error());
        ref.index = static_cast<std::uint32_t>(*index);
    }
    return ref;
}

std::expected<void, Malformed> at_end(const Decoder& in, std::string_view what)
{
    // The message gives the count, e.g. "3 bytes after the Who-Is range"; single-message decoders
    // use this to refuse trailing bytes.
    if (!in.at_end())
        return std::unexpected(std::to_string(in.remaining()) + " bytes after the " + std::string(what));
    return {};
}

std::expected<ErrorPair, Malformed> read_error_pair(Decoder& in)
{
    const auto error_class = in.app_enumerated();
    const auto code = in.app_enumerated();
    // Both enumerations are read before either is checked; if either fails, the pair is refused as
    // a whole.
    if (!error_class || !code)
        return std::unexpected("the error class and code are not readable");
    return ErrorPair{*error_class, *code};
}

std::expected<PropertyResult, Malformed> read_property_result(Decoder& in)
{
    auto ref = read_ref(in, 2);
    if (!ref)
        return std::unexpected(ref.error());
    // A result holds either its values between opening and closing tag 4 or an error pair between
    // tag 5; tag 4 is only peeked, so its absence leads on to the error branch rather than
    // failing.
    if (in.next_is_opening(4)) {
        (void)in.expect_opening(4);
        auto values = decode_values_until(in, 4, kValueLimit);
        if (!values)
            return std::unexpected(values.error());
        (void)in.expect_closing(4);
        return PropertyResult{*ref, std::move(*values)};
    }
    if (auto opened = in.expect_opening(5); !opened)
        return std::unexpected("neither a value nor an error for property " + std::to_string(ref->property));
    const auto error = read_error_pair(in);
    if (!error)
        return std::unexpected(error.error());
    if (auto closed = in.expect_closing(5); !closed)
        return std::unexpected(closed.error());
    return PropertyResult{*ref, *error};
}

// The objects of a ReadPropertyMultiple request or reply: each an identifier,
// then between opening and closing tag 1 the items `read_item` reads.
template <class Entry, class ReadItem>
std::expected<std::vector<Entry>, Malformed> read_object_lists(ByteSpan payload, ReadItem read_item)
{
    Decoder in(payload);
    std::vector<Entry> entries;
    // Reads objects until the payload is used up, so an empty payload yields an empty vector
    // without error.
    while (!in.at_end()) {
        Entry entry;
        const auto object = in.context_object_id(0);
        if (!object)
            return std::unexpected("object identifier: " + object.error());
        entry.object = *object;
        if (auto opened = in.expect_opening(1); !opened)
            return std::unexpected(opened.error());
        // Items are read until closing tag 1 comes next, so an object with no items gets an empty
        // property list.
        while (!in.next_is_closing(1)) {
            auto item = read_item(in);
            if (!item)
                return std::unexpected(item.error());
            entry.properties.push_back(std::move(*item));
        }
        (void)in.expect_closing(1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::expected<Apdu, Malformed> short_apdu(std::string_view what)
{
    return std::unexpected("a " + std::string(what) + " cut short");
}

std::expected<Apdu, Malformed> decode_confirmed(ByteReader& in, std::uint8_t first)
{
    ConfirmedRequest request;
    // Both flags come from the first byte, which decode_apdu has already consumed and passes in.
    request.segmented = (first & kSegmentedMessage) != 0;
    request.segmented_accepted = (first & kSegmentedResponseAccepted) != 0;
    const auto sizes = in.u8();
    const auto invoke = in.u8();
    if (!sizes || !invoke)
        return short_apdu("confirmed request");
    // Only the low nibble of the second byte is used as the size code; codes past the table map to
    // 50 bytes.
    request.max_apdu = max_apdu_of_code(*sizes & 0x0F);
    request.invoke_id = *invoke;
    // A segmented request carries two more header bytes before the service choice; they are
    // skipped unread.
    if (request.segmented && !in.take(2))
        return short_apdu("confirmed request");
    const auto service = in.u8();
    if (!service)
        return short_apdu("confirmed request");
    request.service = *service;
    // Everything after the service choice is the service data, decoded later by the service's own
    // decoder.
    request.payload = *in.take(in.remaining());
    return request;
}

std::expected<Apdu, Malformed> decode_complex_ack(ByteReader& in, std::uint8_t first)
{
    ComplexAck ack;
    ack.segmented = (first & kSegmentedMessage) != 0;
    const auto invoke = in.u8();
    // As for confirmed requests, a segmented ComplexACK's two extra header bytes are skipped
    // before the service choice.
    if (!invoke || (ack.segmented && !in.take(2)))
        return short_apdu("ComplexACK");
    const auto service = in.u8();
    if (!service)
        return short_apdu("ComplexACK");
    ack.invoke_id = *invoke;
    ack.service = *service;
    ack.payload = *in.take(in.remaining());
    return ack;
}

std::expected<Apdu, Malformed> decode_error(ByteReader& in)
{
    const auto invoke = in.u8();
    const auto service = in.u8();
    if (!invoke || !service)
        return short_apdu("Error");
    // The rest of the datagram is read as an error pair; unlike the at_end users, bytes after the
    // pair are left unread.
    Decoder rest(*in.take(in.remaining()));
    const auto error = read_error_pair(rest);
    if (!error)
        return std::unexpected(error.error());
    return ErrorPdu{*invoke, *service, *error};
}

// SimpleACK, Reject and Abort share one layout: invoke id then one byte, which is the service for
// a SimpleACK and the reason otherwise.
std::expected<Apdu, Malformed> decode_two_bytes(ByteReader& in, PduType type, std::uint8_t first)
{
    const auto invoke = in.u8();
    const auto second = in.u8();
    if (!invoke || !second)
        return short_apdu(type == kSimpleAck ? "SimpleACK" : type == kReject ? "Reject" : "Abort");
    if (type == kSimpleAck)
        return SimpleAck{*invoke, *second};
    if (type == kReject)
        return RejectPdu{*invoke, *second};
    // The Abort's from-server flag is the low bit of the first byte.
    return AbortPdu{*invoke, *second, (first & kAbortFromServer) != 0};
}

} // namespace

std::uint32_t max_apdu_of_code(std::uint8_t code)
{
    // A code past the table falls back to the smallest size, so an unknown code never promises a
    // larger reply.
    return code < kMaxApduSizes.size() ? kMaxApduSizes[code] : kMaxApduSizes.front();
}

Bytes encode_who_is(const WhoIs& request)
{
    Bytes out = {static_cast<std::uint8_t>(kUnconfirmedRequest << 4), service::kWhoIs};
    Encoder e(out);
    // The range is written only when both bounds are set; with one or none, the request carries no
    // range at all.
    if (request.low && request.high) {
        e.context_unsigned(0, *request.low);
        e.context_unsigned(1, *request.high);
    }
    return out;
}

Bytes encode_i_am(const IAm& announcement)
{
    Bytes out = {static_cast<std::uint8_t>(kUnconfirmedRequest << 4), service::kIAm};
    Encoder e(out);
    // The four values go application-tagged in this order, the order decode_i_am reads them back.
    e.app_object_id(announcement.device);
    e.app_unsigned(announcement.max_apdu);
    e.app_enumerated(announcement.segmentation);
    e.app_unsigned(announcement.vendor);
    return out;
}

Bytes encode_read_property(std::uint8_t invoke_id, std::uint32_t max_apdu, const ReadPropertyRequest& request)
{
    Bytes out = confirmed_header(invoke_id, max_apdu, service::kReadProperty);
    Encoder e(out);
    e.context_object_id(0, request.object);
    put_ref(e, request.ref, 1);
    return out;
}

Bytes encode_read_property_multiple(std::uint8_t invoke_id, std::uint32_t max_apdu,
                                    const std::vector<ReadAccessSpec>& specs)
{
    Bytes out = confirmed_header(invoke_id, max_apdu, service::kReadPropertyMultiple);
    Encoder e(out);
    for (const auto& access : specs) {
        e.context_object_id(0, access.object);
        e.opening(1);
        for (const auto& ref : access.properties)
            put_ref(e, ref, 0);
        e.closing(1);
    }
    return out;
}

Bytes encode_read_property_ack(std::uint8_t invoke_id, const ReadPropertyAck& ack)
{
    // A ComplexACK header has three bytes: unlike a confirmed request it carries no size code.
    Bytes out = {static_cast<std::uint8_t>(kComplexAck << 4), invoke_id, service::kReadProperty};
    Encoder e(out);
    e.context_object_id(0, ack.object);
    put_ref(e, ack.ref, 1);
    // ReadProperty reply values sit between opening and closing tag 3, which
    // decode_read_property_ack expects.
    e.opening(3);
    for (const auto& value : ack.values)
        encode_value(e, value);
    e.closing(3);
    return out;
}

Bytes encode_read_property_multiple_ack(std::uint8_t invoke_id, const std::vector<ReadAccessResult>& results)
{
    Bytes out = {static_cast<std::uint8_t>(kComplexAck << 4), invoke_id, service::kReadPropertyMultiple};
    Encoder e(out);
    for (const auto& result : results) {
        e.context_object_id(0, result.object);
        e.opening(1);
        for (const auto& property : result.properties) {
            put_ref(e, property.ref, 2);
            // The variant chooses values under tag 4 or an error pair under tag 5, the layout
            // read_property_result reads.
            if (const auto* values = std::get_if<std::vector<Value>>(&property.result)) {
                e.opening(4);
                for (const auto& value : *values)
                    encode_value(e, value);
                e.closing(4);
            } else {
                const auto& error = std::get<ErrorPair>(property.result);
                e.opening(5);
                e.app_enumerated(error.error_class);
                e.app_enumerated(error.code);
                e.closing(5);
            }
        }
        e.closing(1);
    }
    return out;
}

Bytes encode_simple_ack(std::uint8_t invoke_id, std::uint8_t service)
{
    return {static_cast<std::uint8_t>(kSimpleAck << 4), invoke_id, service};
}

Bytes encode_error(std::uint8_t invoke_id, std::uint8_t service, ErrorPair error)
{
    Bytes out = {static_cast<std::uint8_t>(kError << 4), invoke_id, service};
    Encoder e(out);
    e.app_enumerated(error.error_class);
    e.app_enumerated(error.code);
    return out;
}

Bytes encode_reject(std::uint8_t invoke_id, std::uint8_t reason)
{
    return {static_cast<std::uint8_t>(kReject << 4), invoke_id, reason};
}

Bytes encode_abort(std::uint8_t invoke_id, std::uint8_t reason, bool from_server)
{
    // The server flag is ORed into the low nibble of the Abort's type byte.
    return {static_cast<std::uint8_t>(kAbort << 4 | (from_server ? kAbortFromServer : 0)), invoke_id, reason};
}

std::expected<Apdu, Malformed> decode_apdu(ByteSpan apdu)
{
    ByteReader in(apdu);
    const auto first = in.u8();
    if (!first)
        return std::unexpected("an empty APDU");
    // First-byte values 8 to 15 in the high nibble match no enumerator and reach the default
    // branch as OtherPdu with that raw number.
    const auto type = static_cast<PduType>(*first >> 4);
    switch (type) {
    case kConfirmedRequest: return decode_confirmed(in, *first);
    case kUnconfirmedRequest: {
        const auto service = in.u8();
        if (!service)
            return short_apdu("unconfirmed request");
        return UnconfirmedRequest{*service, *in.take(in.remaining())};
    }
    case kComplexAck: return decode_complex_ack(in, *first);
    case kError: return decode_error(in);
    case kSimpleAck:
    case kReject:
    case kAbort: return decode_two_bytes(in, type, *first);
    // Segment acknowledgements are not decoded further; only their type is kept.
    case kSegmentAck:
    default: return OtherPdu{static_cast<std::uint8_t>(type)};
    }
}

std::expected<WhoIs, Malformed> decode_who_is(ByteSpan payload)
{
    Decoder in(payload);
    // An empty payload is a Who-Is without range. Otherwise both bounds must be present and within
    // kMaxInstance; e.g. a lone low bound fails because reading high fails.
    if (in.at_end())
        return WhoIs{};
    const auto low = in.context_unsigned(0);
    const auto high = in.context_unsigned(1);
    if (!low || !high)
        return std::unexpected("a Who-Is range that is not two instance numbers");
    if (*low > kMaxInstance || *high > kMaxInstance)
        return std::unexpected("a Who-Is range past the largest instance");
    if (auto end = at_end(in, "Who-Is range"); !end)
        return std::unexpected(end.error());
    return WhoIs{static_cast<std::uint32_t>(*low), static_cast<std::uint32_t>(*high)};
}

std::expected<IAm, Malformed> decode_i_am(ByteSpan payload)
{
    Decoder in(payload);
    const auto device = in.app_object_id();
    const auto max_apdu = in.app_unsigned();
    const auto segmentation = in.app_enumerated();
    const auto vendor = in.app_unsigned();
    if (!device || !max_apdu || !segmentation || !vendor)
        return std::unexpected("an I-Am without its device, largest APDU, segmentation and vendor");
    if (device->type != object_type::kDevice)
        return std::unexpected("an I-Am for an object of type " + std::to_string(device->type));
    // Values too large for the fields are clamped instead of wrapping: max_apdu to 32 bits, the
    // vendor to 0xFFFF.
    return IAm{*device, static_cast<std::uint32_t>(std::min<std::uint64_t>(*max_apdu, 0xFFFFFFFF)), *segmentation,
               static_cast<std::uint32_t>(std::min<std::uint64_t>(*vendor, 0xFFFF))};
}

std::expected<ReadPropertyRequest, Malformed> decode_read_property(ByteSpan payload)
{
    Decoder in(payload);
    const auto object = in.context_object_id(0);
    if (!object)
        return std::unexpected("object identifier: " + object.error());
    const auto ref = read_ref(in, 1);
    if (!ref)
        return std::unexpected(ref.error());
    if (auto end = at_end(in, "ReadProperty request"); !end)
        return std::unexpected(end.error());
    return ReadPropertyRequest{*object, *ref};
}

std::expected<std::vector<ReadAccessSpec>, Malformed> decode_read_property_multiple(ByteSpan payload)
{
    auto specs = read_object_lists<ReadAccessSpec>(payload, [](Decoder& in) { return read_ref(in, 0); });
    // An empty request is refused here, although read_object_lists itself accepts it.
    if (specs && specs->empty())
        return std::unexpected("a ReadPropertyMultiple request for no object");
    return specs;
}

std::expected<ReadPropertyAck, Malformed> decode_read_property_ack(ByteSpan payload)
{
    Decoder in(payload);
    const auto object = in.context_object_id(0);
    if (!object)
        return std::unexpected("object identifier: " + object.error());
    const auto ref = read_ref(in, 1);
    if (!ref)
        return std::unexpected(ref.error());
    if (auto opened = in.expect_opening(3); !opened)
        return std::unexpected(opened.error());
    // At most kValueLimit values are taken before the closing tag 3 is expected.
    auto values = decode_values_until(in, 3, kValueLimit);
    if (!values)
        return std::unexpected(values.error());
    (void)in.expect_closing(3);
    if (auto end = at_end(in, "ReadProperty reply"); !end)
        return std::unexpected(end.error());
    return ReadPropertyAck{*object, *ref, std::move(*values)};
}

std::expected<std::vector<ReadAccessResult>, Malformed> decode_read_property_multiple_ack(ByteSpan payload)
{
    // Unlike the request decoder, an empty reply payload yields an empty result list rather than
    // an error.
    return read_object_lists<ReadAccessResult>(payload, read_property_result);
}

} // namespace tessaril::bacnet
