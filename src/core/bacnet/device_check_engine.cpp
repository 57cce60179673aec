/*
 * Runs a device check as a state machine that is driven from outside. start, datagram,
 * time_passed, send_failed and stop each return the actions the caller must carry out: send a
 * datagram, wait until a time, report progress, or note the end. The check first looks for the
 * device with a ranged Who-Is and falls back to an unranged probe. It then reads the device's
 * object-name and object-list, taking the list entry by entry when it is too long for one reply.
 * Each listed object is read in ReadPropertyMultiple batches sized to the device's maximum APDU,
 * or one ReadProperty at a time. Only one request is pending at a time; replies are matched to it
 * by endpoint, route and invoke id.
 */
#include "core/bacnet/device_check_engine.h"

#include <algorithm>

namespace tessaril::bacnet {
namespace {

// Room in a reply for its headers.
constexpr std::size_t kReplyHeaderRoom = 16;
// What the reply to one object's properties takes at most, besides its present
// value: identifier, tags, a name of 32 two-byte characters, type, units, flags.
constexpr std::size_t kObjectReplyBase = 112;

// Bytes reserved in a reply for one object's present value, by object type. Types not listed get
// the room for a character string of up to 255 bytes.
std::size_t present_value_room(std::uint16_t type)
{
    switch (type) {
    case object_type::kAnalogInput: return 5;
    case object_type::kPositiveIntegerValue:
    case object_type::kMultiStateOutput: return 9;
    case object_type::kDateTimeValue: return 10;
    default: return 264; // a character string of up to 255 bytes
    }
}

// Whether a reply says the answer would not fit into one unsegmented APDU.
bool too_long(const AbortPdu& abort)
{
    // Each of these abort reasons is taken to mean that the reply was too big. on_list and
    // on_objects then ask for less instead of failing.
    return abort.reason == abort_reason::kBufferOverflow || abort.reason == abort_reason::kSegmentationNotSupported
           || abort.reason == abort_reason::kApduTooLong;
}

bool too_long(const ErrorPdu& error)
{
    return error.error.code == error_code::kAbortApduTooLong;
}

// Accepts exactly one Unsigned that fits in 32 bits, or exactly one Enumerated. An Unsigned of
// 2^32, two values or a value of another type gives nothing.
std::optional<std::uint32_t> single_unsigned(const std::vector<Value>& values)
{
    if (values.size() != 1)
        return std::nullopt;
    if (const auto* u = std::get_if<Unsigned>(&values[0]); u && u->value <= 0xFFFFFFFF)
        return static_cast<std::uint32_t>(u->value);
    if (const auto* e = std::get_if<Enumerated>(&values[0]))
        return e->value;
    return std::nullopt;
}

std::optional<std::string> single_string(const std::vector<Value>& values)
{
    if (values.size() != 1)
        return std::nullopt;
    const auto* text = std::get_if<CharacterString>(&values[0]);
    // string_utf8 gives nothing for a character set it does not handle, so such a name stays
    // empty.
    return text ? string_utf8(*text) : std::nullopt;
}

void take_property(ObjectReading& object, std::uint32_t property, const std::vector<Value>& values)
{
    switch (property) {
    case property::kObjectName: object.name = single_string(values); break;
    case property::kObjectType: object.type = single_unsigned(values); break;
    case property::kUnits: object.units = single_unsigned(values); break;
    // The present value keeps every value the device sent, whatever their types.
    case property::kPresentValue: object.present_value = values; break;
    case property::kStatusFlags:
        // Status flags are taken only when the reply is exactly one bit string; otherwise the
        // field is left as it was.
        if (values.size() == 1)
            if (const auto* bits = std::get_if<BitString>(&values[0]))
                object.status_flags = bits->bits;
        break;
    default: break;
    }
}

CheckFailure malformed(std::string detail)
{
    return {CheckFailureKind::Malformed, 0, 0, std::move(detail)};
}

} // namespace

// The order is name, type, units (only for types that have units), present value, status flags.
// read_next_property and on_property both index this list by next_property_, so both must build it
// from the same type.
std::vector<std::uint32_t> checked_properties(std::uint16_t type)
{
    std::vector<std::uint32_t> properties = {property::kObjectName, property::kObjectType};
    if (has_units(type))
        properties.push_back(property::kUnits);
    properties.push_back(property::kPresentValue);
    properties.push_back(property::kStatusFlags);
    return properties;
}

DeviceCheckEngine::DeviceCheckEngine(CheckTarget target, CheckTiming timing)
    : target_(std::move(target)), timing_(timing)
{
    // At least one attempt is made, so a timing of zero attempts still sends each request once.
    timing_.attempts = std::max(timing_.attempts, 1);
}

std::vector<CheckAction> DeviceCheckEngine::start(std::uint32_t now)
{
    Step step{now, {}};
    reading_ = {};
    reading_.instance = target_.device_instance;
    failure_.reset();
    // The check opens with a Who-Is limited to the target instance alone.
    find_device(step, true);
    return std::move(step.actions);
}

void DeviceCheckEngine::find_device(Step& step, bool ranged)
{
    phase_ = ranged ? Phase::FindDevice : Phase::ProbeDevice;
    WhoIs who_is;
    if (ranged)
        who_is = {target_.device_instance, target_.device_instance};
    send(step, encode_who_is(who_is), std::nullopt, "Who-Is");
}

void DeviceCheckEngine::send(Step& step, Bytes apdu, std::optional<std::uint8_t> service, std::string what)
{
    Pending pending;
    // Only confirmed requests come with a service. Whether one is given is passed to the unicast
    // encoding.
    pending.datagram = encode_unicast(apdu, service.has_value(), target_.route);
    pending.service = service.value_or(0);
    if (service)
        pending.invoke_id = apdu.size() > 2 ? std::optional<std::uint8_t>(apdu[2]) : std::nullopt;
    pending.what = std::move(what);
    pending_ = std::move(pending);
    // A garbled reply to an earlier request must not count against this one.
    malformed_.reset();
    resend_or_give_up(step);
}

void DeviceCheckEngine::resend_or_give_up(Step& step)
{
    // Each call either sends the datagram again, with a fresh deadline and one more request
    // counted, or gives up once the attempts are used. With 3 attempts, the first three calls send
    // and the fourth gives up.
    if (pending_->attempts < timing_.attempts) {
        ++pending_->attempts;
        pending_->until = step.now + timing_.reply_timeout_ms;
        ++requests_;
        if (phase_ == Phase::FindDevice)
            progress(step, CheckStep::FindingDevice, static_cast<std::size_t>(pending_->attempts),
                     static_cast<std::size_t>(timing_.attempts));
        step.actions.push_back(SendRequest{pending_->datagram});
        await(step);
        return;
    }
    // When the ranged Who-Is goes unanswered, the probe starts with a fresh set of attempts.
    if (phase_ == Phase::FindDevice) {
        find_device(step, false);
        return;
    }
    // A garbled reply seen while waiting is reported in preference to no reply at all.
    if (malformed_) {
        fail(step, malformed(*malformed_));
        return;
    }
    if (phase_ == Phase::ProbeDevice) {
        fail(step, {CheckFailureKind::NoDevice, target_.device_instance, 0, {}});
        return;
    }
    fail(step, {CheckFailureKind::NoReply, static_cast<std::uint32_t>(timing_.attempts), 0, pending_->what});
}

void DeviceCheckEngine::await(Step& step) const
{
    // Nothing is awaited once the check has ended, because fail and succeed clear the pending
    // request.
    if (pending_)
        step.actions.push_back(AwaitReply{pending_->until});
}

void DeviceCheckEngine::fail(Step& step, CheckFailure failure)
{
    failure_ = std::move(failure);
    phase_ = Phase::Ended;
    pending_.reset();
    step.actions.push_back(CheckEnded{});
}

void DeviceCheckEngine::succeed(Step& step)
{
    phase_ = Phase::Ended;
    pending_.reset();
    step.actions.push_back(CheckEnded{});
}

void DeviceCheckEngine::progress(Step& step, CheckStep what, std::size_t done, std::size_t total)
{
    step.actions.push_back(CheckProgress{what, done, total});
}

std::vector<CheckAction> DeviceCheckEngine::time_passed(std::uint32_t now)
{
    Step step{now, {}};
    if (ended() || !pending_)
        return {};
    // The difference is taken as a signed 32-bit value so that the deadline still works when the
    // millisecond counter wraps. With until 0xFFFFFF00 and now 0x10 the difference is +0x110, so
    // the deadline has passed.
    if (static_cast<std::int32_t>(now - pending_->until) < 0)
        await(step);
    else
        resend_or_give_up(step);
    return std::move(step.actions);
}

std::vector<CheckAction> DeviceCheckEngine::send_failed(std::string reason)
{
    // The time is left at zero because fail never reads it.
    Step step{0, {}};
    if (!ended())
        fail(step, {CheckFailureKind::SendFailed, 0, 0, std::move(reason)});
    return std::move(step.actions);
}

std::vector<CheckAction> DeviceCheckEngine::stop()
{
    Step step{0, {}};
    // Stopping before start, or after the end, returns no actions.
    if (!ended() && phase_ != Phase::Idle)
        fail(step, {CheckFailureKind::Stopped, 0, 0, {}});
    return std::move(step.actions);
}

std::vector<CheckAction> DeviceCheckEngine::datagram(ByteSpan bytes, const Endpoint& from, std::uint32_t now)
{
    Step step{now, {}};
    if (ended() || !pending_)
        return {};
    // Datagrams from any other endpoint are ignored and the wait goes on.
    if (from != target_.endpoint) {
        await(step);
        return std::move(step.actions);
    }
    const auto frame = decode_frame(bytes);
    // A frame that fails to decode passes its error on as the APDU's error, so both cases are
    // recorded the same way.
    const auto apdu = frame ? decode_apdu(frame->apdu) : std::expected<Apdu, Malformed>(std::unexpected(frame.error()));
    if (!apdu) {
        // A garbled reply does not end the check at once. It is remembered, and it ends the check
        // only if no usable reply comes before the attempts run out.
        malformed_ = apdu.error();
        await(step);
        return std::move(step.actions);
    }
    // A station behind a router answers through it, named as the source.
    if (frame->network_message || frame->source != target_.route) {
        await(step);
        return std::move(step.actions);
    }
    std::visit(
        [&](const auto& pdu) {
            using T = std::decay_t<decltype(pdu)>;
            if constexpr (std::is_same_v<T, UnconfirmedRequest>) {
                // An I-Am counts only while the pending request is the Who-Is, which is the only
                // request without an invoke id.
                if (pdu.service == service::kIAm && !pending_->invoke_id)
                    on_i_am(step, pdu.payload);
            } else if constexpr (std::is_same_v<T, ComplexAck> || std::is_same_v<T, ErrorPdu>
                                 || std::is_same_v<T, RejectPdu> || std::is_same_v<T, AbortPdu>) {
                if (pending_->invoke_id == pdu.invoke_id)
                    on_answer(step, pdu);
            } else if constexpr (std::is_same_v<T, SimpleAck>) {
                if (pending_->invoke_id == pdu.invoke_id)
                    fail(step, malformed("a SimpleACK to " + pending_->what));
            }
        },
        *apdu);
    // When the reply led to nothing, such as an ignored I-Am or a mismatched invoke id, the caller
    // is told to keep waiting.
    if (step.actions.empty())
        await(step);
    return std::move(step.actions);
}

void DeviceCheckEngine::on_i_am(Step& step, ByteSpan payload)
{
    const auto i_am = decode_i_am(payload);
    if (!i_am) {
        malformed_ = i_am.error();
        return;
    }
    // During the ranged search an I-Am from another device is ignored. During the probe it ends
    // the check as OtherDevice.
    if (i_am->device.instance != target_.device_instance) {
        if (phase_ == Phase::ProbeDevice)
            fail(step, {CheckFailureKind::OtherDevice, i_am->device.instance, 0, {}});
        return;
    }
    // The value is clamped to 50..kLargestApdu. read_next_batch subtracts kReplyHeaderRoom from
    // it, and a floor of 50 keeps that room positive.
    device_max_apdu_ = std::clamp<std::uint32_t>(i_am->max_apdu, 50, kLargestApdu);
    phase_ = Phase::ReadName;
    read_property(step, {object_type::kDevice, target_.device_instance}, {property::kObjectName, std::nullopt},
                  "ReadProperty object-name");
}

void DeviceCheckEngine::read_property(Step& step, ObjectId object, PropertyRef ref, std::string what)
{
    // Each request takes the next invoke id and accepts replies up to kLargestApdu.
    send(step, encode_read_property(next_invoke_id(), kLargestApdu, {object, ref}), service::kReadProperty,
                   std::move(what));
}

void DeviceCheckEngine::on_answer(Step& step, const Answer& answer)
{
    if (const auto* ack = std::get_if<ComplexAck>(&answer)) {
        // Only ComplexACKs are checked here. Errors, rejects and aborts go on to the phase's own
        // handler, which may treat some of them as a reason to change method.
        if (ack->segmented)
            return fail(step, malformed("a segmented reply to " + pending_->what + ", which was not asked for"));
        if (ack->service != pending_->service)
            return fail(step, malformed("a reply to service " + std::to_string(ack->service) + " to "
                                        + pending_->what));
    }
    // In the Idle, FindDevice, ProbeDevice and Ended phases an answer is ignored.
    switch (phase_) {
    case Phase::ReadName: return on_name(step, answer);
    case Phase::ReadList: return on_list(step, answer);
    case Phase::ReadListSize: return on_list_size(step, answer);
    case Phase::ReadListEntry: return on_list_entry(step, answer);
    case Phase::ReadObjects: return on_objects(step, answer);
    case Phase::ReadProperty: return on_property(step, answer);
    default: return;
    }
}

// Returns true after ending the check on an Error, Reject or Abort. Returns false for a
// ComplexACK, which the caller then decodes.
bool DeviceCheckEngine::failed_by(Step& step, const Answer& answer)
{
    if (const auto* error = std::get_if<ErrorPdu>(&answer))
        fail(step, {CheckFailureKind::DeviceError, error->error.error_class, error->error.code, pending_->what});
    else if (const auto* reject = std::get_if<RejectPdu>(&answer))
        fail(step, {CheckFailureKind::Rejected, reject->reason, 0, pending_->what});
    else if (const auto* abort = std::get_if<AbortPdu>(&answer))
        fail(step, {CheckFailureKind::Aborted, abort->reason, 0, pending_->what});
    else
        return false;
    return true;
}

std::optional<ReadPropertyAck> DeviceCheckEngine::property_ack(Step& step, const Answer& answer)
{
    if (failed_by(step, answer))
        return std::nullopt;
    // Only a ComplexACK is left at this point, so std::get finds it.
    auto ack = decode_read_property_ack(std::get<ComplexAck>(answer).payload);
    if (!ack) {
        fail(step, malformed(pending_->what + ": " + ack.error()));
        return std::nullopt;
    }
    return std::move(*ack);
}

void DeviceCheckEngine::on_name(Step& step, const Answer& answer)
{
    const auto ack = property_ack(step, answer);
    if (!ack)
        return;
    const auto name = single_string(ack->values);
    if (!name)
        return fail(step, malformed("the device's object-name is not a character string"));
    reading_.name = *name;
    phase_ = Phase::ReadList;
    progress(step, CheckStep::ReadingObjectList, 0, 0);
    read_property(step, {object_type::kDevice, target_.device_instance}, {property::kObjectList, std::nullopt},
                  "ReadProperty object-list");
}

void DeviceCheckEngine::on_list(Step& step, const Answer& answer)
{
    const auto* abort = std::get_if<AbortPdu>(&answer);
    const auto* error = std::get_if<ErrorPdu>(&answer);
    // Too-long aborts and the too-long error code both switch to the entry-by-entry reading.
    if ((abort && too_long(*abort)) || (error && too_long(*error))) {
        // The whole list does not fit one reply: it is read entry by entry.
        phase_ = Phase::ReadListSize;
        read_property(step, {object_type::kDevice, target_.device_instance}, {property::kObjectList, 0},
                      "ReadProperty object-list[0]");
        return;
    }
    const auto ack = property_ack(step, answer);
    if (!ack)
        return;
    // The limit is checked before any entry is looked at, so an oversized list fails as
    // TooManyObjects even if some entries are invalid.
    if (ack->values.size() > kObjectListLimit)
        return fail(step, {CheckFailureKind::TooManyObjects, static_cast<std::uint32_t>(ack->values.size()), 0, {}});
    std::vector<ObjectId> ids;
    for (const auto& value : ack->values) {
        const auto* id = std::get_if<ObjectId>(&value);
        if (!id)
            return fail(step, malformed("an object-list entry that is not an object identifier"));
        ids.push_back(*id);
    }
    begin_objects(step, std::move(ids));
}

void DeviceCheckEngine::on_list_size(Step& step, const Answer& answer)
{
    const auto ack = property_ack(step, answer);
    if (!ack)
        return;
    const auto size = single_unsigned(ack->values);
    if (!size)
        return fail(step, malformed("object-list[0] is not the number of entries"));
    if (*size > kObjectListLimit)
        return fail(step, {CheckFailureKind::TooManyObjects, *size, 0, {}});
    list_.clear();
    list_size_ = *size;
    // An empty list ends the reading straight away with no objects.
    if (list_size_ == 0)
        return begin_objects(step, {});
    phase_ = Phase::ReadListEntry;
    read_list_entry(step);
}

void DeviceCheckEngine::read_list_entry(Step& step)
{
    // Entry 0 holds the count, so entries are numbered from 1. The next index is one past the
    // entries already read.
    const auto index = static_cast<std::uint32_t>(list_.size() + 1);
    read_property(step, {object_type::kDevice, target_.device_instance}, {property::kObjectList, index},
                  "ReadProperty object-list[" + std::to_string(index) + "]");
}

void DeviceCheckEngine::on_list_entry(Step& step, const Answer& answer)
{
    const auto ack = property_ack(step, answer);
    if (!ack)
        return;
    const auto* id = ack->values.size() == 1 ? std::get_if<ObjectId>(&ack->values[0]) : nullptr;
    if (!id)
        return fail(step, malformed("an object-list entry that is not an object identifier"));
    list_.push_back(*id);
    progress(step, CheckStep::ReadingObjectList, list_.size(), list_size_);
    // With a size of 3, entries [1], [2] and [3] are read in turn, and then the objects are read.
    if (list_.size() < list_size_)
        return read_list_entry(step);
    begin_objects(step, std::move(list_));
}

void DeviceCheckEngine::begin_objects(Step& step, std::vector<ObjectId> ids)
{
    reading_.objects.clear();
    // The device object itself is left out of the objects read.
    for (const auto& id : ids)
        if (id != ObjectId{object_type::kDevice, target_.device_instance})
            reading_.objects.push_back({id, {}, {}, {}, {}, {}});
    next_object_ = 0;
    next_property_ = 0;
    phase_ = Phase::ReadObjects;
    progress(step, CheckStep::ReadingObjects, 0, reading_.objects.size());
    read_next_batch(step);
}

void DeviceCheckEngine::read_next_batch(Step& step)
{
    if (next_object_ == reading_.objects.size())
        return succeed(step);
    batch_.clear();
    std::vector<ReadAccessSpec> specs;
    // With a maximum APDU of 480 the room is 464. Analog inputs need 117 each, so three fit (464,
    // 347, 230, leaving 113), and the fourth starts the next batch. The first object of a batch is
    // always taken; std::min keeps the room from wrapping below zero.
    std::size_t room = device_max_apdu_ - kReplyHeaderRoom;
    for (std::size_t i = next_object_; i < reading_.objects.size() && batch_.size() < batch_limit_; ++i) {
        const auto id = reading_.objects[i].id;
        const std::size_t needed = kObjectReplyBase + present_value_room(id.type);
        if (!batch_.empty() && needed > room)
            break;
        room -= std::min(room, needed);
        batch_.push_back(i);
        ReadAccessSpec access{id, {}};
        for (const auto p : checked_properties(id.type))
            access.properties.push_back({p, std::nullopt});
        specs.push_back(std::move(access));
    }
    send(step, encode_read_property_multiple(next_invoke_id(), kLargestApdu, specs),
                   service::kReadPropertyMultiple, "ReadPropertyMultiple");
}

void DeviceCheckEngine::on_objects(Step& step, const Answer& answer)
{
    const auto* reject = std::get_if<RejectPdu>(&answer);
    const auto* abort = std::get_if<AbortPdu>(&answer);
    if (reject && reject->reason == reject_reason::kUnrecognizedService) {
        // A device without ReadPropertyMultiple is read property by property.
        phase_ = Phase::ReadProperty;
        return read_next_property(step);
    }
    if (abort && too_long(*abort)) {
        // If even a single object is too long, the rest of the check reads one property at a time.
        if (batch_.size() == 1) {
            phase_ = Phase::ReadProperty;
            return read_next_property(step);
        }
        // A too-long batch of 5 sets the limit to 2 and retries the same start. The limit stays in
        // force for every later batch.
        batch_limit_ = std::max<std::size_t>(1, batch_.size() / 2);
        return read_next_batch(step);
    }
    if (failed_by(step, answer))
        return;
    const auto results = decode_read_property_multiple_ack(std::get<ComplexAck>(answer).payload);
    if (!results)
        return fail(step, malformed("ReadPropertyMultiple: " + results.error()));
    for (const auto& result : *results) {
        // Each result is matched to the batch by object id. Properties that came back as errors
        // are skipped, and their fields stay empty.
        const auto asked = std::ranges::find_if(batch_, [&](std::size_t i) { return reading_.objects[i].id == result.object; });
        if (asked == batch_.end())
            return fail(step, malformed("a ReadPropertyMultiple reply for an object not asked for"));
        for (const auto& property : result.properties)
            if (const auto* values = std::get_if<std::vector<Value>>(&property.result))
                take_property(reading_.objects[*asked], property.ref.property, *values);
    }
    // The position moves past the whole batch, even if the device left some objects out of its
    // reply.
    next_object_ += batch_.size();
    progress(step, CheckStep::ReadingObjects, next_object_, reading_.objects.size());
    read_next_batch(step);
}

void DeviceCheckEngine::read_next_property(Step& step)
{
    if (next_object_ == reading_.objects.size())
        return succeed(step);
    const auto& object = reading_.objects[next_object_];
    const auto properties = checked_properties(object.id.type);
    read_property(step, object.id, {properties[next_property_], std::nullopt},
                  "ReadProperty " + std::to_string(properties[next_property_]));
}

void DeviceCheckEngine::on_property(Step& step, const Answer& answer)
{
    // next_object_ is in range here, because read_next_property succeeds before any index past the
    // end is used.
    auto& object = reading_.objects[next_object_];
    const auto properties = checked_properties(object.id.type);
    // A property the object does not have stays empty; the check goes on.
    if (!std::holds_alternative<ErrorPdu>(answer)) {
        const auto ack = property_ack(step, answer);
        if (!ack)
            return;
        if (ack->object != object.id || ack->ref.property != properties[next_property_])
            return fail(step, malformed("a ReadProperty reply for another object or property"));
        take_property(object, ack->ref.property, ack->values);
    }
    // After an object's last property the reading moves to the next object. An analog input takes
    // five requests.
    if (++next_property_ == properties.size()) {
        next_property_ = 0;
        ++next_object_;
        progress(step, CheckStep::ReadingObjects, next_object_, reading_.objects.size());
    }
    read_next_property(step);
}

} // namespace tessaril::bacnet
