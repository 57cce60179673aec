#pragma once
// A stand-in converter on BACnet/IP for demos and tests: answers Who-Is, and
// ReadProperty and ReadPropertyMultiple of its device object and its objects,
// one datagram at a time and without I/O. It does not segment: a reply longer
// than the client takes is refused with an Abort. Faults can be switched on to
// show how a check sees them.

#include "core/bacnet/bacnet_apdu.h"
#include "core/bacnet/bacnet_link.h"
#include "virtual_bacnet/served_device.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaril::sim {

// What the simulated device does wrong.
struct BacnetFaults {
    std::vector<bacnet::ObjectId> missing;                                  // left out of the object list
    std::vector<std::pair<bacnet::ObjectId, std::uint32_t>> changed_units;  // served with another unit
    std::vector<std::pair<bacnet::ObjectId, std::string>> changed_names;    // served with another name
    bool silent = false;                        // answers nothing
    std::optional<std::uint8_t> reject_reason;  // rejects every confirmed request
    std::optional<std::uint8_t> abort_reason;   // aborts every confirmed request
    bool no_read_multiple = false;              // rejects ReadPropertyMultiple as unknown
};

class VirtualBacnetDevice {
public:
    // Serves `device` with `faults`; behind a router when `route` is given (the
    // network and MS/TP station a request must name, and the replies name).
    VirtualBacnetDevice(ServedDevice device, BacnetFaults faults = {}, std::optional<bacnet::Route> route = {});

    // The reply to one datagram, or nothing when the device stays silent.
    [[nodiscard]] std::optional<bacnet::Bytes> handle(bacnet::ByteSpan datagram);

    const ServedDevice& device() const { return device_; }
    // Confirmed requests answered so far.
    std::size_t confirmed_requests() const { return confirmed_; }

private:
    std::optional<bacnet::Bytes> unconfirmed(const bacnet::UnconfirmedRequest& request) const;
    bacnet::Bytes confirmed(const bacnet::ConfirmedRequest& request) const;
    bacnet::Bytes read_property(const bacnet::ConfirmedRequest& request) const;
    bacnet::Bytes read_property_multiple(const bacnet::ConfirmedRequest& request) const;
    // The values of one property, or why there are none.
    std::variant<std::vector<bacnet::Value>, bacnet::ErrorPair> property(bacnet::ObjectId object,
                                                                        const bacnet::PropertyRef& ref) const;
    std::variant<std::vector<bacnet::Value>, bacnet::ErrorPair> device_property(const bacnet::PropertyRef& ref) const;
    const ServedObject* find(bacnet::ObjectId id) const;

    ServedDevice device_;
    BacnetFaults faults_;
    std::optional<bacnet::Route> route_;
    std::size_t confirmed_ = 0;
};

} // namespace tessaril::sim
