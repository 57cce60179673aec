// The device check engine in virtual time against the simulator's BACnet
// device: whole readings, the fallbacks of a device that cannot send a long
// list or has no ReadPropertyMultiple, and every way a check can fail.

#include "core/bacnet/bacnet_numbers.h"
#include "core/bacnet/device_check_engine.h"
#include "core/scan/hex_text.h"
#include "virtual_bacnet/virtual_bacnet_device.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace tessaril::bacnet {
namespace {

using sim::BacnetFaults;
using sim::ServedDevice;
using sim::VirtualBacnetDevice;

constexpr std::uint32_t kInstance = 10050;
const Endpoint kTarget{{127, 0, 0, 7}, 47900};
constexpr CheckTiming kTiming{200, 3};

// A device with `count` objects of the converter's types, named and numbered as
// the compiler numbers them.
ServedDevice device_of(std::size_t count)
{
    constexpr std::uint16_t kTypes[] = {object_type::kAnalogInput, object_type::kPositiveIntegerValue,
                                        object_type::kDateTimeValue, object_type::kCharacterStringValue};
    ServedDevice device{kInstance, "Building-A MBus", {}};
    std::uint32_t next[4] = {};
    for (std::size_t i = 0; i < count; ++i) {
        const auto t = i % 4;
        const ObjectId id{kTypes[t], next[t]++};
        device.objects.push_back({id, "Object " + std::to_string(i), 62, sim::fixed_present_value(id.type, id.instance)});
    }
    return device;
}

// Runs a check in virtual time: datagrams go to the device and its replies come
// back from the target, unless `tamper` changes them on the way.
struct VirtualCheck {
    DeviceCheckEngine engine;
    VirtualBacnetDevice device;
    std::uint32_t now = 5000;
    std::uint32_t started = 5000;
    std::vector<CheckProgress> progress;
    // Given each reply; returns the datagrams that reach the engine instead, with their senders.
    std::function<std::vector<std::pair<Bytes, Endpoint>>(Bytes)> tamper = [](Bytes reply) {
        return std::vector<std::pair<Bytes, Endpoint>>{{std::move(reply), kTarget}};
    };

    VirtualCheck(ServedDevice served, BacnetFaults faults = {}, std::optional<Route> served_route = {},
        std::optional<Route> checked_route = {})
        : engine({kTarget, kInstance, std::move(checked_route)}, kTiming),
          device(std::move(served), std::move(faults), std::move(served_route))
    {
    }

    void go()
    {
        std::deque<CheckAction> actions;
        const auto take = [&](std::vector<CheckAction> more) {
            for (auto& a : more)
                actions.push_back(std::move(a));
        };
        take(engine.start(now));
        std::deque<std::pair<Bytes, Endpoint>> inbox;
        for (int guard = 0; guard < 100000 && !actions.empty(); ++guard) {
            auto action = std::move(actions.front());
            actions.pop_front();
            if (auto* send = std::get_if<SendRequest>(&action)) {
                if (auto reply = device.handle(send->datagram))
                    for (auto& d : tamper(std::move(*reply)))
                        inbox.push_back(std::move(d));
            } else if (const auto* wait = std::get_if<AwaitReply>(&action)) {
                if (!inbox.empty()) {
                    auto [bytes, from] = std::move(inbox.front());
                    inbox.pop_front();
                    ++now;
                    take(engine.datagram(bytes, from, now));
                } else {
                    now = wait->until;
                    take(engine.time_passed(now));
                }
            } else if (const auto* p = std::get_if<CheckProgress>(&action)) {
                progress.push_back(*p);
            }
        }
        ASSERT_TRUE(engine.ended());
    }

    CheckFailureKind failure_kind() const
    {
        EXPECT_TRUE(engine.failure().has_value());
        return engine.failure() ? engine.failure()->kind : CheckFailureKind::Stopped;
    }
};

TEST(DeviceCheckEngine, ReadsEveryObjectOfAHealthyDevice)
{
    const auto served = device_of(10);
    VirtualCheck run(served);
    run.go();
    ASSERT_FALSE(run.engine.failure());
    const auto& reading = run.engine.reading();
    EXPECT_EQ(reading.instance, kInstance);
    EXPECT_EQ(reading.name, "Building-A MBus");
    ASSERT_EQ(reading.objects.size(), served.objects.size());
    for (std::size_t i = 0; i < served.objects.size(); ++i) {
        const auto& read = reading.objects[i];
        const auto& expected = served.objects[i];
        EXPECT_EQ(read.id, expected.id);
        EXPECT_EQ(read.name, expected.name);
        EXPECT_EQ(read.type, expected.id.type);
        EXPECT_EQ(read.units, has_units(expected.id.type) ? std::optional<std::uint32_t>(62) : std::nullopt);
        EXPECT_EQ(read.present_value, expected.present_value);
        EXPECT_EQ(read.status_flags, (std::vector<bool>{false, false, false, false}));
    }
    // Who-Is, the name, the whole list, two ReadPropertyMultiple.
    EXPECT_EQ(run.engine.requests(), 5u);
    EXPECT_EQ(run.progress.back().step, CheckStep::ReadingObjects);
    EXPECT_EQ(run.progress.back().done, 10u);
}

// A list too long for one reply is read entry by entry; a device without
// ReadPropertyMultiple property by property; the reading is the same.
TEST(DeviceCheckEngine, FallsBackWhenTheDeviceCannotAnswerInOneReply)
{
    const auto served = device_of(300);
    VirtualCheck full(served);
    full.go();
    ASSERT_FALSE(full.engine.failure());
    EXPECT_EQ(full.engine.reading().objects.size(), 300u);
    EXPECT_EQ(full.progress[2].step, CheckStep::ReadingObjectList);
    // Who-Is, name, whole list (aborted), its size, 301 entries, then the objects in batches.
    EXPECT_GT(full.engine.requests(), 305u);
    EXPECT_LT(full.engine.requests(), 400u);

    BacnetFaults no_multiple;
    no_multiple.no_read_multiple = true;
    VirtualCheck single(served, no_multiple);
    single.go();
    ASSERT_FALSE(single.engine.failure());
    EXPECT_EQ(single.engine.reading().objects, full.engine.reading().objects);
}

TEST(DeviceCheckEngine, EndsWithTheReasonTheDeviceGives)
{
    struct Case {
        std::string_view name;
        BacnetFaults faults;
        CheckFailure failure;
        std::size_t requests;
    };
    BacnetFaults silent, reject, abort;
    silent.silent = true;
    reject.reject_reason = reject_reason::kUnrecognizedService;
    abort.abort_reason = 9;
    const Case cases[] = {
        {"silent", silent, {CheckFailureKind::NoDevice, kInstance, 0, {}}, 6},
        {"reject", reject, {CheckFailureKind::Rejected, 9, 0, "ReadProperty object-name"}, 2},
        {"abort", abort, {CheckFailureKind::Aborted, 9, 0, "ReadProperty object-name"}, 2},
    };
    for (const auto& c : cases) {
        VirtualCheck run(device_of(3), c.faults);
        run.go();
        ASSERT_TRUE(run.engine.failure()) << c.name;
        EXPECT_EQ(*run.engine.failure(), c.failure) << c.name;
        EXPECT_EQ(run.engine.requests(), c.requests) << c.name;
    }
}

TEST(DeviceCheckEngine, NamesTheInstanceOfAnotherDeviceAtTheAddress)
{
    auto other = device_of(3);
    other.instance = 77;
    VirtualCheck run(other);
    run.go();
    EXPECT_EQ(run.failure_kind(), CheckFailureKind::OtherDevice);
    EXPECT_EQ(run.engine.failure()->number, 77u);
    // Three ranged Who-Is, then one without a range, which the other device answers.
    EXPECT_EQ(run.engine.requests(), 4u);
}

// Only the checked address and port is listened to, and only replies to the request pending.
TEST(DeviceCheckEngine, IgnoresRepliesFromElsewhereAndStaleOnes)
{
    VirtualCheck elsewhere(device_of(3));
    elsewhere.tamper = [](Bytes reply) {
        return std::vector<std::pair<Bytes, Endpoint>>{{reply, Endpoint{{127, 0, 0, 8}, kTarget.port}},
                                                       {reply, Endpoint{kTarget.ip, 47901}}};
    };
    elsewhere.go();
    EXPECT_EQ(elsewhere.failure_kind(), CheckFailureKind::NoDevice);

    // Every reply comes twice: the second is stale by the time it arrives.
    VirtualCheck twice(device_of(3));
    twice.tamper = [](Bytes reply) {
        return std::vector<std::pair<Bytes, Endpoint>>{{reply, kTarget}, {reply, kTarget}};
    };
    twice.go();
    EXPECT_FALSE(twice.engine.failure());
    EXPECT_EQ(twice.engine.reading().objects.size(), 3u);
}

// Datagrams from the device that are not what they claim end in a reason, never a hang.
TEST(DeviceCheckEngine, HostileRepliesEndWithAReason)
{
    struct Case {
        std::string_view name;
        std::function<Bytes(const Bytes&)> replace;
        CheckFailureKind kind;
        std::string_view reason;
    };
    const auto hex = [](std::string_view text) { return parse_hex_bytes(text).value(); };
    // The replies after the I-Am are replaced by `replace` of the real one.
    const Case cases[] = {
        {"truncated", [](const Bytes& r) { return Bytes(r.begin(), r.begin() + 9); }, CheckFailureKind::Malformed,
         "BVLC length"},
        {"wrong length", [](const Bytes& r) { auto b = r; b[3] ^= 1; return b; }, CheckFailureKind::Malformed,
         "BVLC length"},
        {"garbage", [&](const Bytes&) { return hex("DE AD BE EF"); }, CheckFailureKind::Malformed,
         "not a BACnet/IP datagram"},
        {"unknown service", [&](const Bytes& r) { auto b = r; b[8] = 0x55; return b; },
         CheckFailureKind::Malformed, "a reply to service 85"},
        {"segmented", [&](const Bytes& r) { auto b = r; b[6] |= 0x08; return b; }, CheckFailureKind::Malformed,
         "segmented reply"},
        {"simple ack", [&](const Bytes& r) { return encode_unicast(encode_simple_ack(r[7], 12), false); },
         CheckFailureKind::Malformed, "SimpleACK"},
        {"bad payload", [&](const Bytes& r) { return encode_unicast(Bytes{0x30, r[7], 0x0C, 0x3E}, false); },
         CheckFailureKind::Malformed, "ReadProperty object-name"},
        {"huge object list",
         [&](const Bytes& r) {
             if (r.size() > 30 || r[6] == 0x71) // the name's reply and the Abort of the whole list pass
                 return r;
             return encode_unicast(encode_read_property_ack(r[7], {{object_type::kDevice, kInstance},
                                                                   {property::kObjectList, 0},
                                                                   {Unsigned{4000000000u}}}),
                                   false);
         },
         CheckFailureKind::TooManyObjects, ""},
    };
    for (const auto& c : cases) {
        VirtualCheck run(device_of(600));
        run.tamper = [&c](Bytes reply) {
            const bool i_am = reply.size() > 7 && reply[6] == 0x10;
            return std::vector<std::pair<Bytes, Endpoint>>{{i_am ? reply : c.replace(reply), kTarget}};
        };
        run.go();
        ASSERT_TRUE(run.engine.failure()) << c.name;
        EXPECT_EQ(run.engine.failure()->kind, c.kind) << c.name;
        EXPECT_NE(run.engine.failure()->detail.find(c.reason), std::string::npos)
            << c.name << ": " << run.engine.failure()->detail;
        EXPECT_LE(run.engine.requests(), 12u) << c.name;
    }
}

TEST(DeviceCheckEngine, ReachesAStationBehindARouter)
{
    const Route station{5, {3}};
    VirtualCheck routed(device_of(5), {}, station, station);
    routed.go();
    ASSERT_FALSE(routed.engine.failure());
    EXPECT_EQ(routed.engine.reading().objects.size(), 5u);

    // Asked without the route, the station behind the router is not reached.
    VirtualCheck direct(device_of(5), {}, station, std::nullopt);
    direct.go();
    EXPECT_EQ(direct.failure_kind(), CheckFailureKind::NoDevice);
}

TEST(DeviceCheckEngine, StopsWhenAsked)
{
    DeviceCheckEngine engine({kTarget, kInstance, std::nullopt}, kTiming);
    (void)engine.start(0);
    const auto actions = engine.stop();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<CheckEnded>(actions[0]));
    EXPECT_EQ(engine.failure()->kind, CheckFailureKind::Stopped);
    EXPECT_TRUE(engine.time_passed(1000).empty());
    EXPECT_TRUE(engine.datagram(Bytes{}, kTarget, 1000).empty());
}

} // namespace
} // namespace tessaril::bacnet
