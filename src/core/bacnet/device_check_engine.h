#pragma once
// The device check as a state machine without I/O: it finds the converter with a
// Who-Is ranged to its device instance, reads its name and object list, then the
// name, type, units, present value and status flags of every object. The caller
// feeds it datagrams (with their sender) and the clock, and carries out the
// actions it returns: send a datagram, wait for a reply until a tick, report
// progress, end. Every request is retried a bounded number of times; replies are
// matched by invoke id, and anything from another address or port is ignored.

#include "core/bacnet/bacnet_apdu.h"
#include "core/bacnet/bacnet_link.h"
#include "core/bacnet/device_reading.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tessaril::bacnet {

// A UDP address and port.
struct Endpoint {
    std::array<std::uint8_t, 4> ip{};
    std::uint16_t port = kDefaultPort;

    bool operator==(const Endpoint&) const = default;
};

// The device to check: where its datagrams go, its instance, and the route to it
// when it lies behind a BACnet/IP router (an MS/TP converter).
struct CheckTarget {
    Endpoint endpoint;
    std::uint32_t device_instance = 0;
    std::optional<Route> route;
};

struct CheckTiming {
    std::uint32_t reply_timeout_ms = 3000; // per attempt
    int attempts = 3;                      // of each request
};

// The longest object list the check reads: more than any converter publishes.
inline constexpr std::size_t kObjectListLimit = 4096;

enum class CheckStep { FindingDevice, ReadingObjectList, ReadingObjects };

// Send these bytes as one datagram to the target.
struct SendRequest {
    Bytes datagram;
};
// Wait for a datagram until tick `until`, then report the time with time_passed.
struct AwaitReply {
    std::uint32_t until = 0;
};
// How far the check has come: `done` of `total` in `step`.
struct CheckProgress {
    CheckStep step = CheckStep::FindingDevice;
    std::size_t done = 0;
    std::size_t total = 0;
};
// The check has ended; outcome() tells how.
struct CheckEnded {};

using CheckAction = std::variant<SendRequest, AwaitReply, CheckProgress, CheckEnded>;

class DeviceCheckEngine {
public:
    explicit DeviceCheckEngine(CheckTarget target, CheckTiming timing = {});

    // Starts the check at tick `now`.
    [[nodiscard]] std::vector<CheckAction> start(std::uint32_t now);
    // A datagram from `from` arrived at tick `now`.
    [[nodiscard]] std::vector<CheckAction> datagram(ByteSpan bytes, const Endpoint& from, std::uint32_t now);
    // The wait asked for may have ended (tick `now`).
    [[nodiscard]] std::vector<CheckAction> time_passed(std::uint32_t now);
    // The last datagram could not be sent: the check ends with `reason`.
    [[nodiscard]] std::vector<CheckAction> send_failed(std::string reason);
    // The user stops the check.
    [[nodiscard]] std::vector<CheckAction> stop();

    bool ended() const { return phase_ == Phase::Ended; }
    // After the end: the reading, or why there is none.
    const std::optional<CheckFailure>& failure() const { return failure_; }
    const DeviceReading& reading() const { return reading_; }
    // Datagrams sent so far, repeats included.
    std::size_t requests() const { return requests_; }

private:
    enum class Phase {
        Idle,
        FindDevice,    // ranged Who-Is
        ProbeDevice,   // one Who-Is without a range, to name the instance that answers
        ReadName,      // the device's object-name
        ReadList,      // the whole object-list
        ReadListSize,  // object-list entry 0
        ReadListEntry, // object-list entry by entry
        ReadObjects,   // ReadPropertyMultiple, object by object in batches
        ReadProperty,  // ReadProperty, property by property
        Ended,
    };
    struct Step {
        std::uint32_t now;
        std::vector<CheckAction> actions;
    };
    struct Pending {
        Bytes datagram;
        int attempts = 0;
        std::uint32_t until = 0;
        std::optional<std::uint8_t> invoke_id; // confirmed requests
        std::uint8_t service = 0;
        std::string what; // names the request in a failure
    };
    using Answer = std::variant<ComplexAck, ErrorPdu, RejectPdu, AbortPdu>;

    // Sends `apdu`, a confirmed request of `service` or else an unconfirmed one;
    // `what` names it in a failure.
    void send(Step& step, Bytes apdu, std::optional<std::uint8_t> service, std::string what);
    void resend_or_give_up(Step& step);
    void await(Step& step) const;
    void fail(Step& step, CheckFailure failure);
    void succeed(Step& step);
    void progress(Step& step, CheckStep what, std::size_t done, std::size_t total);
    std::uint8_t next_invoke_id() { return invoke_id_++; }

    void find_device(Step& step, bool ranged);
    void on_i_am(Step& step, ByteSpan payload);
    void on_answer(Step& step, const Answer& answer);
    void on_name(Step& step, const Answer& answer);
    void on_list(Step& step, const Answer& answer);
    void on_list_size(Step& step, const Answer& answer);
    void on_list_entry(Step& step, const Answer& answer);
    void on_objects(Step& step, const Answer& answer);
    void on_property(Step& step, const Answer& answer);

    void read_property(Step& step, ObjectId object, PropertyRef ref, std::string what);
    void read_list_entry(Step& step);
    void begin_objects(Step& step, std::vector<ObjectId> ids);
    void read_next_batch(Step& step);
    void read_next_property(Step& step);
    // The reading of `ack` for the request pending, or the failure it is.
    [[nodiscard]] std::optional<ReadPropertyAck> property_ack(Step& step, const Answer& answer);
    // Fails with the reason an Error, Reject or Abort gives; true when it was one.
    bool failed_by(Step& step, const Answer& answer);

    CheckTarget target_;
    CheckTiming timing_;
    Phase phase_ = Phase::Idle;
    std::optional<Pending> pending_;
    std::optional<std::string> malformed_; // the last unreadable datagram from the target
    std::optional<CheckFailure> failure_;
    DeviceReading reading_;
    std::uint8_t invoke_id_ = 1;
    std::uint32_t device_max_apdu_ = kLargestApdu;
    std::size_t requests_ = 0;

    std::vector<ObjectId> list_;   // object-list entries read so far
    std::size_t list_size_ = 0;    // entries the list says it has
    std::size_t next_object_ = 0;  // first object of reading_.objects not yet asked for
    std::size_t batch_limit_ = kObjectListLimit; // objects per ReadPropertyMultiple
    std::vector<std::size_t> batch_;             // objects the pending request asks for
    std::size_t next_property_ = 0;              // in ReadProperty mode
};

// The properties the check reads of an object of `type`.
std::vector<std::uint32_t> checked_properties(std::uint16_t type);

} // namespace tessaril::bacnet
