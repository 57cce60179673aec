/*
 * Answers one BACnet/IP datagram at a time for a served device. handle decodes the link frame,
 * drops what its route does not reach and decodes the APDU, then passes Who-Is to unconfirmed and
 * confirmed requests to confirmed, which hands ReadProperty and ReadPropertyMultiple to the
 * property lookups. The faults that change the object set (missing objects, units, names) are
 * applied once in the constructor; the other faults (silence, reject, abort, no multiple read) are
 * checked on every request. After construction, the only state that changes is the count of
 * confirmed requests.
 */
#include "virtual_bacnet/virtual_bacnet_device.h"

#include "core/bacnet/bacnet_numbers.h"

#include <algorithm>

namespace tessaril::sim {
namespace {

using namespace bacnet;

constexpr std::uint32_t kVendorId = 0; // the device names no vendor
// The property lookups return these pairs. read_property turns one into an Error PDU, while a
// multiple read carries it inside the ack for that one property.
constexpr ErrorPair kUnknownObject{error_class::kObject, error_code::kUnknownObject};
constexpr ErrorPair kUnknownProperty{error_class::kProperty, error_code::kUnknownProperty};
constexpr ErrorPair kInvalidIndex{error_class::kProperty, error_code::kInvalidArrayIndex};

std::vector<Value> one(Value value)
{
    return {std::move(value)};
}

} // namespace

VirtualBacnetDevice::VirtualBacnetDevice(ServedDevice device, BacnetFaults faults, std::optional<Route> route)
    : device_(std::move(device)), faults_(std::move(faults)), route_(std::move(route))
{
    // Missing objects are removed before units and names change, so a unit or name fault on a
    // missing object has no effect, and entries for ids that are not served are ignored.
    std::erase_if(device_.objects, [&](const ServedObject& o) { return std::ranges::find(faults_.missing, o.id) != faults_.missing.end(); });
    for (auto& object : device_.objects) {
        // Entries apply in list order, so if two units are given for one id, the later one wins;
        // names work the same way.
        for (const auto& [id, unit] : faults_.changed_units)
            if (id == object.id)
                object.unit = unit;
        for (const auto& [id, name] : faults_.changed_names)
            if (id == object.id)
                object.name = name;
    }
}

std::optional<Bytes> VirtualBacnetDevice::handle(ByteSpan datagram)
{
    // A silent device answers nothing, not even Who-Is, and counts no confirmed requests.
    if (faults_.silent)
        return std::nullopt;
    const auto frame = decode_frame(datagram);
    if (!frame || frame->network_message)
        return std::nullopt;
    // Behind a router the device answers what is routed to its network and station
    // (or broadcast on its network); otherwise only what is not routed at all.
    if (route_) {
        if (!frame->destination || frame->destination->network != route_->network
            || (!frame->destination->address.empty() && frame->destination->address != route_->address))
            return std::nullopt;
    } else if (frame->destination) {
        return std::nullopt;
    }
    const auto apdu = decode_apdu(frame->apdu);
    if (!apdu)
        return std::nullopt;
    std::optional<Bytes> reply;
    if (const auto* request = std::get_if<UnconfirmedRequest>(&*apdu)) {
        reply = unconfirmed(*request);
    } else if (const auto* request = std::get_if<ConfirmedRequest>(&*apdu)) {
        // The count is taken before any fault handling, so rejected, aborted and refused requests
        // are counted as well.
        ++confirmed_;
        reply = confirmed(*request);
    }
    if (!reply)
        return std::nullopt;
    // Behind a router the reply carries route_, so it names the device's network and station.
    return encode_unicast(*reply, false, std::nullopt, route_);
}

std::optional<Bytes> VirtualBacnetDevice::unconfirmed(const UnconfirmedRequest& request) const
{
    if (request.service != service::kWhoIs)
        return std::nullopt;
    const auto who_is = decode_who_is(request.payload);
    if (!who_is)
        return std::nullopt;
    // Without a range, every Who-Is is answered. With a range the bounds are inclusive: 100 to 200
    // answers instance 150 and instance 200, but not 201.
    if (who_is->low && (device_.instance < *who_is->low || device_.instance > *who_is->high))
        return std::nullopt;
    return encode_i_am({{object_type::kDevice, device_.instance}, kLargestApdu, kNoSegmentation, kVendorId});
}

Bytes VirtualBacnetDevice::confirmed(const ConfirmedRequest& request) const
{
    // Faults are checked first and in this order, so if both a reject and an abort reason are set,
    // every confirmed request is rejected. A segmented request is aborted because this device only
    // takes whole requests.
    if (faults_.reject_reason)
        return encode_reject(request.invoke_id, *faults_.reject_reason);
    if (faults_.abort_reason)
        return encode_abort(request.invoke_id, *faults_.abort_reason, true);
    if (request.segmented)
        return encode_abort(request.invoke_id, abort_reason::kSegmentationNotSupported, true);
    // The reply is built in full before its size is checked against the smaller of the client's
    // max_apdu and kLargestApdu. For example, a 300-byte ack to a client that takes 206 bytes
    // becomes an Abort.
    Bytes reply;
    // When no_read_multiple is set, ReadPropertyMultiple falls through to the same reject as any
    // unknown service.
    if (request.service == service::kReadProperty)
        reply = read_property(request);
    else if (request.service == service::kReadPropertyMultiple && !faults_.no_read_multiple)
        reply = read_property_multiple(request);
    else
        return encode_reject(request.invoke_id, reject_reason::kUnrecognizedService);
    // The device does not segment: a reply the client cannot take whole is refused.
    if (reply.size() > std::min(request.max_apdu, kLargestApdu))
        return encode_abort(request.invoke_id, abort_reason::kSegmentationNotSupported, true);
    return reply;
}

Bytes VirtualBacnetDevice::read_property(const ConfirmedRequest& request) const
{
    const auto read = decode_read_property(request.payload);
    // A payload that does not decode is rejected with an invalid tag rather than answered with an
    // error.
    if (!read)
        return encode_reject(request.invoke_id, reject_reason::kInvalidTag);
    auto values = property(read->object, read->ref);
    // A lookup error becomes an Error PDU. Otherwise the ack echoes the object and the property
    // reference together with the values.
    if (const auto* error = std::get_if<ErrorPair>(&values))
        return encode_error(request.invoke_id, service::kReadProperty, *error);
    return encode_read_property_ack(request.invoke_id,
                                    {read->object, read->ref, std::get<std::vector<Value>>(std::move(values))});
}

Bytes VirtualBacnetDevice::read_property_multiple(const ConfirmedRequest& request) const
{
    const auto specs = decode_read_property_multiple(request.payload);
    if (!specs)
        return encode_reject(request.invoke_id, reject_reason::kInvalidTag);
    std::vector<ReadAccessResult> results;
    // Each requested object and property is looked up on its own, and its values or its error go
    // into the ack. An unknown object or property therefore fails only its own entries, not the
    // whole request.
    for (const auto& access : *specs) {
        ReadAccessResult result{access.object, {}};
        for (const auto& ref : access.properties)
            result.properties.push_back({ref, property(access.object, ref)});
        results.push_back(std::move(result));
    }
    return encode_read_property_multiple_ack(request.invoke_id, results);
}

const ServedObject* VirtualBacnetDevice::find(ObjectId id) const
{
    const auto found = std::ranges::find(device_.objects, id, &ServedObject::id);
    return found == device_.objects.end() ? nullptr : &*found;
}

std::variant<std::vector<Value>, ErrorPair> VirtualBacnetDevice::device_property(const PropertyRef& ref) const
{
    const ObjectId self{object_type::kDevice, device_.instance};
    switch (ref.property) {
    case property::kObjectIdentifier: return one(self);
    case property::kObjectName: return one(device_string(device_.name));
    case property::kObjectType: return one(Enumerated{object_type::kDevice});
    case property::kObjectList: {
        // The device object first, then its objects; entry 0 is the number of entries.
        const std::size_t entries = device_.objects.size() + 1;
        // Comparisons with an absent index are false, so a read without an index skips both checks
        // and gets the whole list.
        if (ref.index == 0u)
            return one(Unsigned{entries});
        if (ref.index > entries)
            return kInvalidIndex;
        if (ref.index)
            return one(*ref.index == 1 ? self : device_.objects[*ref.index - 2].id);
        std::vector<Value> list = {self};
        for (const auto& object : device_.objects)
            list.push_back(object.id);
        return list;
    }
    // For the device object, only the identifier, name, type and object list are served.
    default: return kUnknownProperty;
    }
}

std::variant<std::vector<Value>, ErrorPair> VirtualBacnetDevice::property(ObjectId id, const PropertyRef& ref) const
{
    // kMaxInstance is accepted as well as the device's own instance, so a request for the device
    // object reaches it without naming the instance.
    if (id.type == object_type::kDevice && (id.instance == device_.instance || id.instance == kMaxInstance))
        return device_property(ref);
    const ServedObject* object = find(id);
    if (!object)
        return kUnknownObject;
    switch (ref.property) {
    case property::kObjectIdentifier: return one(id);
    case property::kObjectName: return one(device_string(object->name));
    case property::kObjectType: return one(Enumerated{id.type});
    case property::kPresentValue: return object->present_value;
    // Status flags are always four clear bits.
    case property::kStatusFlags: return one(BitString{{false, false, false, false}});
    case property::kUnits:
        // Units are served only for types that has_units accepts; for other types the property is
        // reported as unknown.
        if (has_units(id.type))
            return one(Enumerated{object->unit});
        return kUnknownProperty;
    default: return kUnknownProperty;
    }
}

} // namespace tessaril::sim
