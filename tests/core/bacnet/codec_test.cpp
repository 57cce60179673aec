// The BACnet codec against byte tables written by hand from the encoding
// examples of the standard: each message encoded to exactly those bytes and
// decoded back to the same message, and malformed bytes refused with a reason.

#include "core/bacnet/bacnet_apdu.h"
#include "core/bacnet/bacnet_link.h"
#include "core/bacnet/bacnet_numbers.h"
#include "core/scan/hex_text.h"

#include <gtest/gtest.h>

namespace tessaril::bacnet {
namespace {

Bytes hex(std::string_view text)
{
    auto bytes = parse_hex_bytes(text);
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes.value_or(Bytes{});
}

std::string hex(ByteSpan bytes)
{
    return hex_bytes_text(bytes);
}

template <class T>
T decoded_as(ByteSpan apdu)
{
    const auto decoded = decode_apdu(apdu);
    EXPECT_TRUE(decoded) << decoded.error();
    EXPECT_TRUE(decoded && std::holds_alternative<T>(*decoded));
    return decoded && std::holds_alternative<T>(*decoded) ? std::get<T>(*decoded) : T{};
}

const ObjectId kAnalogInput5{object_type::kAnalogInput, 5};
const ObjectId kAnalogInput16{object_type::kAnalogInput, 16};

TEST(BacnetCodec, WhoIsAndIAm)
{
    // Who-Is for device 3 only; I-Am of device 1, 480-byte APDUs, segmented both ways, vendor 99.
    const auto who_is = hex("10 08 09 03 19 03");
    // Encoding must reproduce the hand-written bytes exactly, and comparing hex text on both sides
    // makes a mismatch print as readable text.
    EXPECT_EQ(hex(encode_who_is({3, 3})), hex(who_is));
    // Decoding happens in two stages: decode_apdu returns the header with the service payload left
    // undecoded, and the service's own decoder then reads that payload.
    const auto request = decoded_as<UnconfirmedRequest>(who_is);
    EXPECT_EQ(request.service, service::kWhoIs);
    EXPECT_EQ(decode_who_is(request.payload), (WhoIs{3, 3}));
    // A default WhoIs encodes to the header alone, and an empty payload decodes back to the
    // default, so both directions agree on the form without limits.
    EXPECT_EQ(hex(encode_who_is({})), "10 08");
    EXPECT_EQ(decode_who_is({}), WhoIs{});

    const auto i_am = hex("10 00 C4 02 00 00 01 22 01 E0 91 00 21 63");
    const IAm announcement{{object_type::kDevice, 1}, 480, 0, 99};
    EXPECT_EQ(hex(encode_i_am(announcement)), hex(i_am));
    // The I-Am payload comes out of the generic unconfirmed-request header like the Who-Is one
    // does, and it must decode to the same struct it was encoded from.
    EXPECT_EQ(decode_i_am(decoded_as<UnconfirmedRequest>(i_am).payload), announcement);
}

TEST(BacnetCodec, ReadPropertyAndItsAck)
{
    // Analog input 5, present value, invoke id 1, 206-byte APDUs; the reply 72.3.
    const auto request = hex("00 02 01 0C 0C 00 00 00 05 19 55");
    // std::nullopt as the second member of the property reference leaves out the array index, so
    // the property is read whole.
    const ReadPropertyRequest read{kAnalogInput5, {property::kPresentValue, std::nullopt}};
    // The invoke id and the maximum APDU size are arguments of the encoder rather than members of
    // ReadPropertyRequest, so they are checked on the decoded header below.
    EXPECT_EQ(hex(encode_read_property(1, 206, read)), hex(request));
    const auto header = decoded_as<ConfirmedRequest>(request);
    EXPECT_EQ(header.invoke_id, 1);
    EXPECT_EQ(header.max_apdu, 206u);
    // This encoder does not say it accepts segmented replies, and the decoded header reflects
    // that.
    EXPECT_FALSE(header.segmented_accepted);
    EXPECT_EQ(header.service, service::kReadProperty);
    EXPECT_EQ(decode_read_property(header.payload), read);

    const auto ack = hex("30 01 0C 0C 00 00 00 05 19 55 3E 44 42 90 99 9A 3F");
    const ReadPropertyAck reply{kAnalogInput5, {property::kPresentValue, std::nullopt}, {72.3f}};
    // The ack reuses invoke id 1 of the request it answers, and its value list holds one REAL,
    // 72.3f.
    EXPECT_EQ(hex(encode_read_property_ack(1, reply)), hex(ack));
    const auto complex = decoded_as<ComplexAck>(ack);
    EXPECT_EQ(complex.invoke_id, 1);
    EXPECT_FALSE(complex.segmented);
    EXPECT_EQ(decode_read_property_ack(complex.payload), reply);

    // An array entry: object-list[3] of device 1 is analog input 16.
    const ReadPropertyRequest entry{{object_type::kDevice, 1}, {property::kObjectList, 3}};
    // Only the encoding is checked for the indexed read; the index is the second member of the
    // property reference that the earlier request left empty.
    EXPECT_EQ(hex(encode_read_property(7, 1476, entry)), "00 05 07 0C 0C 02 00 00 01 19 4C 29 03");
}

TEST(BacnetCodec, ReadPropertyMultipleAndItsAck)
{
    // Analog input 16: present value and reliability, invoke id 241, 1024-byte APDUs.
    const auto request = hex("00 04 F1 0E 0C 00 00 00 10 1E 09 55 09 67 1F");
    // The property identifiers are written as plain numbers here, 85 and 103, where the
    // ReadProperty test used the named constant. The reference type takes either form.
    const std::vector<ReadAccessSpec> specs = {{kAnalogInput16, {{85, std::nullopt}, {103, std::nullopt}}}};
    EXPECT_EQ(hex(encode_read_property_multiple(241, 1024, specs)), hex(request));
    EXPECT_EQ(decode_read_property_multiple(decoded_as<ConfirmedRequest>(request).payload), specs);

    const auto ack = hex("30 F1 0E 0C 00 00 00 10 1E 29 55 4E 44 42 90 99 9A 4F 29 67 4E 91 00 4F 1F");
    // Each result pairs a property reference with either a list of values or an ErrorPair.
    // Reliability comes back as an Enumerated, not as an Unsigned.
    const std::vector<ReadAccessResult> results = {
        {kAnalogInput16, {{{85, std::nullopt}, std::vector<Value>{72.3f}},
                          {{103, std::nullopt}, std::vector<Value>{Enumerated{0}}}}}};
    EXPECT_EQ(hex(encode_read_property_multiple_ack(241, results)), hex(ack));
    EXPECT_EQ(decode_read_property_multiple_ack(decoded_as<ComplexAck>(ack).payload), results);

    // A property the object does not have comes back as its error.
    const std::vector<ReadAccessResult> with_error = {
        {kAnalogInput16, {{{117, std::nullopt}, ErrorPair{error_class::kProperty, error_code::kUnknownProperty}}}}};
    // An ErrorPair in place of values is encoded as that property's error, and the whole ack still
    // decodes back to the same results.
    const auto error_ack = encode_read_property_multiple_ack(2, with_error);
    EXPECT_EQ(hex(error_ack), "30 02 0E 0C 00 00 00 10 1E 29 75 5E 91 02 91 20 5F 1F");
    EXPECT_EQ(decode_read_property_multiple_ack(decoded_as<ComplexAck>(error_ack).payload), with_error);
}

TEST(BacnetCodec, ShortReplies)
{
    // A SimpleAck carries only the invoke id and the number of the service it acknowledges, here
    // 15.
    EXPECT_EQ(hex(encode_simple_ack(1, 15)), "20 01 0F");
    const auto simple_bytes = hex("20 01 0F");
    const auto simple = decoded_as<SimpleAck>(simple_bytes);
    EXPECT_EQ(simple.invoke_id, 1);
    EXPECT_EQ(simple.service, 15);

    // Error: object / unknown-object to ReadProperty.
    const auto error = hex("50 01 0C 91 01 91 1F");
    // The arguments are the invoke id, the number of the refused service (12, ReadProperty, as the
    // comment above says), and the class/code pair.
    EXPECT_EQ(hex(encode_error(1, 12, {error_class::kObject, error_code::kUnknownObject})), hex(error));
    const auto e = decoded_as<ErrorPdu>(error);
    EXPECT_EQ(e.service, 12);
    EXPECT_EQ(e.error, (ErrorPair{error_class::kObject, error_code::kUnknownObject}));

    // A Reject carries only the invoke id and a reason, and the same reason decodes back.
    EXPECT_EQ(hex(encode_reject(3, reject_reason::kUnrecognizedService)), "60 03 09");
    const auto reject = hex("60 03 09");
    EXPECT_EQ(decoded_as<RejectPdu>(reject).reason, reject_reason::kUnrecognizedService);

    // The trailing true marks the Abort as sent by the server, and decoding returns it as
    // from_server.
    EXPECT_EQ(hex(encode_abort(4, abort_reason::kSegmentationNotSupported, true)), "71 04 04");
    const auto abort_bytes = hex("71 04 04");
    const auto abort = decoded_as<AbortPdu>(abort_bytes);
    EXPECT_TRUE(abort.from_server);
    EXPECT_EQ(abort.reason, abort_reason::kSegmentationNotSupported);
    EXPECT_EQ(abort_reason_name(abort.reason), "segmentation-not-supported");
    // Reason names are looked up by number. A number with no name, such as 200, is rendered as
    // "reason " followed by the number instead of failing.
    EXPECT_EQ(reject_reason_name(9), "unrecognized-service");
    EXPECT_EQ(reject_reason_name(200), "reason 200");
}

TEST(BacnetCodec, ValuesOfEveryApplicationTag)
{
    // Each case pairs one value with the exact bytes its application-tagged encoding must produce.
    struct Case {
        Value value;
        std::string_view bytes;
    };
    // The cases cover each application tag once, with some values, such as Unsigned{0x10000} and
    // Signed{-200}, that need more than one content byte.
    const Case cases[] = {
        {Null{}, "00"},
        {true, "11"},
        {Unsigned{72}, "21 48"},
        {Unsigned{0x10000}, "23 01 00 00"},
        {Signed{-1}, "31 FF"},
        {Signed{-200}, "32 FF 38"},
        {72.3f, "44 42 90 99 9A"},
        {OctetString{{1, 2, 3}}, "63 01 02 03"},
        {CharacterString{kCharsetUtf8, "This is a BACnet string!"}, "75 19 00 54 68 69 73 20 69 73 20 61 20 42 41 43 6E 65 74 20 73 74 72 69 6E 67 21"},
        {BitString{{true, false, true, false, true}}, "82 03 A8"},
        {Enumerated{0}, "91 00"},
        {Date{91, 1, 24, 4}, "A4 5B 01 18 04"},
        {Time{17, 35, 45, 17}, "B4 11 23 2D 11"},
        {ObjectId{object_type::kAnalogInput, 15}, "C4 00 00 00 0F"},
    };
    // Each case runs a round trip on a fresh buffer: encode, compare the hex text, decode from the
    // same bytes, and require that the decoder used every byte. That last check catches a decoder
    // that reads fewer bytes than the encoder wrote.
    for (const auto& c : cases) {
        Bytes out;
        Encoder e(out);
        encode_value(e, c.value);
        EXPECT_EQ(hex(out), c.bytes);
        Decoder d(out);
        // Streaming c.bytes names the failing case, because Value itself may not print readably.
        EXPECT_EQ(decode_value(d), c.value) << c.bytes;
        EXPECT_TRUE(d.at_end());
    }
}

TEST(BacnetCodec, CharacterSetsReadAsUtf8)
{
    // string_utf8 turns a CharacterString of any supported charset into UTF-8. Text that is
    // already valid UTF-8 passes through unchanged.
    EXPECT_EQ(string_utf8({kCharsetUtf8, "Caf\xC3\xA9"}), "Caf\xC3\xA9");
    // Latin-1 is widened to UTF-8, so the single byte 0xE9 becomes the two-byte sequence in the
    // expectation.
    EXPECT_EQ(string_utf8({kCharsetLatin1, "Caf\xE9"}), "Caf\xC3\xA9");
    // Text that is labelled UTF-8 but is not valid UTF-8 is read as Latin-1 rather than refused.
    EXPECT_EQ(string_utf8({kCharsetUtf8, "Caf\xE9"}), "Caf\xC3\xA9") << "8-bit text sent as ANSI X3.4";
    // The std::string is built with an explicit length so that its embedded zero bytes are kept; a
    // plain C-string literal would end at the first one.
    EXPECT_EQ(string_utf8({kCharsetUcs2, std::string("\x00\x41\x00\xE9", 4)}), "A\xC3\xA9");
    // An odd byte count cannot be UCS-2 and gives nullopt. Charset 3, on the next line, has no
    // conversion here and gives nullopt as well.
    EXPECT_EQ(string_utf8({kCharsetUcs2, std::string("\x00", 1)}), std::nullopt);
    EXPECT_EQ(string_utf8({3, "x"}), std::nullopt);
    // device_string chooses the charset for outgoing text: text that is valid UTF-8 stays UTF-8,
    // and text containing 0xE9, which is invalid UTF-8, is labelled Latin-1.
    EXPECT_EQ(device_string("Flow"), (CharacterString{kCharsetUtf8, "Flow"}));
    EXPECT_EQ(device_string("Caf\xE9"), (CharacterString{kCharsetLatin1, "Caf\xE9"}));
}

TEST(BacnetCodec, DatagramsWithAndWithoutARoute)
{
    const auto apdu = encode_who_is({3, 3});
    // The second argument is the flag that decode_frame reports back as expecting_reply. With no
    // route given, the network header has no destination.
    const auto direct = encode_unicast(apdu, false);
    EXPECT_EQ(hex(direct), "81 0A 00 0C 01 00 10 08 09 03 19 03");
    const auto frame = decode_frame(direct);
    ASSERT_TRUE(frame) << frame.error();
    EXPECT_EQ(frame->function, kOriginalUnicast);
    EXPECT_FALSE(frame->destination);
    EXPECT_EQ(hex(frame->apdu), hex(apdu));

    // To MS/TP station 3 on network 5, through the router; its answer names it as the source.
    const Route station{5, {3}};
    // With a Route, the frame names the destination network and station, and decoding returns that
    // same Route.
    const auto routed = encode_unicast(apdu, true, station);
    EXPECT_EQ(hex(routed), "81 0A 00 11 01 24 00 05 01 03 FF 10 08 09 03 19 03");
    const auto routed_frame = decode_frame(routed);
    ASSERT_TRUE(routed_frame);
    EXPECT_EQ(routed_frame->destination, station);
    EXPECT_TRUE(routed_frame->expecting_reply);
    // The fourth argument sets the source instead of the destination, the way a reply relayed from
    // the station would carry it. It decodes as a source with no destination.
    const auto answer_bytes = encode_unicast(apdu, false, std::nullopt, station);
    const auto answer = decode_frame(answer_bytes);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->source, station);
    EXPECT_FALSE(answer->destination);

    // A forwarded NPDU carries the original sender before it.
    const auto forwarded_bytes = hex("81 04 00 10 7F 00 00 05 BA C0 01 00 10 08 00 00");
    // decode_frame skips the original sender's address and returns only the APDU that follows it.
    const auto forwarded = decode_frame(forwarded_bytes);
    ASSERT_TRUE(forwarded) << forwarded.error();
    EXPECT_EQ(hex(forwarded->apdu), "10 08 00 00");
}

// Bytes that are not what they claim to be are refused with a reason, never read past their end.
TEST(BacnetCodec, MalformedInputsAreRefusedWithAReason)
{
    // The reason is only a fragment that must appear somewhere in the error text, so the exact
    // wording of the messages can change without breaking these cases.
    struct Case {
        std::string_view name;
        std::string_view bytes;
        std::string_view reason;
    };
    // Each frame case breaks one layer, in order: the BVLC header and its length against the real
    // size, then the NPDU version and addresses, then the presence of an APDU.
    const Case frames[] = {
        {"empty", "", "shorter than a BVLC header"},
        {"short header", "81 0A 00", "shorter than a BVLC header"},
        {"not BACnet/IP", "82 0A 00 06 01 00", "not a BACnet/IP datagram"},
        {"length too long", "81 0A 00 20 01 00 10 08", "BVLC length 32"},
        {"length too short", "81 0A 00 04 01 00 10 08", "BVLC length 4"},
        {"no NPDU", "81 00 00 06 00 00", "carries no NPDU"},
        {"NPDU version", "81 0A 00 08 02 00 10 08", "NPDU version 2"},
        {"destination cut", "81 0A 00 08 01 20 00 05", "destination network address is cut off"},
        {"station cut", "81 0A 00 0A 01 20 00 05 04 01", "destination station address is cut off"},
        {"no APDU", "81 0A 00 06 01 00", "carries no APDU"},
        {"forward cut", "81 04 00 08 7F 00 00 05", "original address is cut off"},
    };
    for (const auto& c : frames) {
        const auto bytes = hex(c.bytes);
        const auto frame = decode_frame(bytes);
        // ASSERT stops the test at the first case that decodes, because frame.error() on the next
        // line is only meaningful for a failed result.
        ASSERT_FALSE(frame) << c.name;
        EXPECT_NE(frame.error().find(c.reason), std::string::npos) << c.name << ": " << frame.error();
    }

    // Each payload case is a ReadProperty ack with an intact APDU header, so decoded_as succeeds
    // and only decode_read_property_ack must refuse it.
    const Case payloads[] = {
        {"ack without closing tag", "30 01 0C 0C 00 00 00 05 19 55 3E 44 42 90 99 9A", "closing tag 3 missing"},
        {"value past the end", "30 01 0C 0C 00 00 00 05 19 55 3E 44 42 90 3F", "cut off"},
        {"length past the end", "30 01 0C 0C 00 00 00 05 19 55 3E 75 FD 3F", "more than the message holds"},
        {"huge length", "30 01 0C 0C 00 00 00 05 19 55 3E 75 FF FF FF FF FF 3F", "more than the message holds"},
        {"unknown tag", "30 01 0C 0C 00 00 00 05 19 55 3E D1 00 3F", "unknown application tag 13"},
        {"bad bit string", "30 01 0C 0C 00 00 00 05 19 55 3E 82 09 00 3F", "9 unused bits"},
        {"unsigned of 9 bytes", "30 01 0C 0C 00 00 00 05 19 55 3E 25 09 01 02 03 04 05 06 07 08 09 3F",
         "unsigned value of 9 bytes"},
        {"trailing bytes", "30 01 0C 0C 00 00 00 05 19 55 3E 21 01 3F 00", "1 bytes after the ReadProperty reply"},
        {"no object", "30 01 0C 19 55 3E 21 01 3F", "context tag 0 expected"},
    };
    for (const auto& c : payloads) {
        const auto bytes = hex(c.bytes);
        const auto ack = decoded_as<ComplexAck>(bytes);
        const auto read = decode_read_property_ack(ack.payload);
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << c.name << ": " << read.error();
    }

    // An empty APDU and short fragments of several PDU types are refused at the first stage,
    // before any service decoder runs.
    EXPECT_FALSE(decode_apdu({}));
    for (const auto* cut : {"30 01", "60 01", "50 01 0C 91", "00 05"}) {
        const auto bytes = hex(cut);
        EXPECT_FALSE(decode_apdu(bytes)) << cut;
    }
    EXPECT_FALSE(decode_i_am(hex("C4 00 00 00 01 22 01 E0 91 00 21 63")));   // not a device
    EXPECT_FALSE(decode_i_am(hex("C4 02 00 00 01 22 01 E0")));               // cut short
    EXPECT_FALSE(decode_who_is(hex("09 03")));                               // half a range
    EXPECT_FALSE(decode_read_property_multiple_ack(hex("0C 00 00 00 10 1E 29 55 1F")));  // no value nor error
    EXPECT_FALSE(decode_read_property_multiple(hex("")));
}

} // namespace
} // namespace tessaril::bacnet
