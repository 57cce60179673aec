/*
 * Tests the asynchronous pingers and PingTestRun. Each system pinger is asked for one echo and
 * must answer through its answered signal after echo() has returned; a second echo replaces one
 * still pending. PingTestRun is driven by a fake pinger with a fixed outcome and must end with a
 * finished signal carrying the result, after a number of echoes within each case's bounds. A last
 * test runs it through the system pinger on loopback.
 */
#include "io/device_update/icmp_socket_pinger.h"
#include "io/device_update/ping_program_pinger.h"
#include "io/device_update/ping_test_run.h"
#include "io/device_update/pinger.h"
#include "io/device_update/system_pinger.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tessaril {
namespace {

using std::chrono::milliseconds;

const QByteArray kPayload("abcdefghijklmnopqrstuvwa");
// A generous wait for signals; the echoes themselves time out after 400 ms.
constexpr int kSignalTimeoutMs = 10000;

struct PingerCase {
    const char* name;
    std::function<std::unique_ptr<Pinger>()> make; // nothing where the system does not allow it
};

void PrintTo(const PingerCase& c, std::ostream* out) { *out << c.name; }

class SystemPingers : public ::testing::TestWithParam<PingerCase> {
protected:
    void SetUp() override
    {
        // A case returns no pinger when the system refuses ICMP datagram sockets, and the test is
        // then skipped.
        pinger_ = GetParam().make();
        if (!pinger_)
            GTEST_SKIP() << "this system does not allow ICMP datagram sockets";
    }
    // Sends one echo to `host` and waits for its answer.
    EchoOutcome echo(const QString& host)
    {
        QSignalSpy answered(pinger_.get(), &Pinger::answered);
        pinger_->echo(host, kPayload, milliseconds(400));
        // The spy must still be empty right after echo() returns: the answer may not arrive from
        // inside the call.
        EXPECT_TRUE(answered.isEmpty()) << "answered from inside echo()";
        if (!answered.wait(kSignalTimeoutMs))
            return std::unexpected("no answer at all");
        return answered.at(0).at(0).value<EchoOutcome>();
    }

    std::unique_ptr<Pinger> pinger_;
};

TEST_P(SystemPingers, LoopbackAnswersWithThePayload)
{
    const auto reply = echo("127.0.0.1");
    ASSERT_TRUE(reply) << reply.error();
    ASSERT_TRUE(reply->has_value());
    EXPECT_EQ(**reply, kPayload.size());
}

TEST_P(SystemPingers, EmptyAddressIsAnError)
{
    const auto reply = echo("");
    ASSERT_FALSE(reply);
    EXPECT_NE(reply.error().find("resolve"), std::string::npos) << reply.error();
}

TEST_P(SystemPingers, ANewEchoReplacesOnePending)
{
    QSignalSpy answered(pinger_.get(), &Pinger::answered);
    pinger_->echo("127.0.0.1", kPayload, milliseconds(400));
    pinger_->echo("127.0.0.1", kPayload, milliseconds(400));
    ASSERT_TRUE(answered.wait(kSignalTimeoutMs));
    // No second answer may come within a further 500 ms, which shows the first echo was dropped.
    EXPECT_FALSE(answered.wait(500)) << "the replaced echo was answered too";
    EXPECT_EQ(answered.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SystemPingers, ::testing::Values(
    PingerCase{"automatic", [] { return make_system_pinger(); }},
    PingerCase{"datagram_socket",
               []() -> std::unique_ptr<Pinger> {
                   if (!datagram_echo_allowed())
                       return nullptr;
                   return std::make_unique<IcmpSocketPinger>();
               }},
    PingerCase{"ping_program", [] { return std::make_unique<PingProgramPinger>(); }}));

// A converter that answers every echo the same way.
class FakePinger final : public Pinger {
public:
    explicit FakePinger(EchoOutcome outcome) : outcome_(std::move(outcome)) {}
    // Counts each echo and hands the same fixed outcome to answer_later().
    void echo(const QString&, const QByteArray&, milliseconds) override
    {
        ++echoes;
        answer_later(outcome_);
    }
    int echoes = 0;

private:
    EchoOutcome outcome_;
};

struct RunCase {
    const char* name;
    EchoOutcome (*answer)();
    PingResult result;
    // Bounds on how many echoes the run may send before it ends.
    int min_echoes;
    int max_echoes;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class PingRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(PingRun, EndsWithTheResultAsASignal)
{
    const auto& c = GetParam();
    FakePinger pinger(c.answer());
    // Short limits keep each run brief; with them, an answering device is found after exactly 2
    // echoes.
    PingTestRun run(pinger, PingLimits{milliseconds(20), milliseconds(100), 2});
    QSignalSpy finished(&run, &PingTestRun::finished);
    run.start("192.168.2.205");
    // running() is true right after start() and false once finished has been emitted.
    EXPECT_TRUE(run.running());
    ASSERT_TRUE(finished.wait(kSignalTimeoutMs));
    EXPECT_FALSE(run.running());
    EXPECT_EQ(finished.at(0).at(0).value<PingResult>(), c.result);
    EXPECT_GE(pinger.echoes, c.min_echoes);
    EXPECT_LE(pinger.echoes, c.max_echoes);
}

// A silent device ends as not found after 2 to 6 echoes; a resolution error ends the run after its
// first echo.
INSTANTIATE_TEST_SUITE_P(Table, PingRun, ::testing::Values(
    RunCase{"answers", [] { return EchoOutcome{24}; }, PingResult::DeviceFound, 2, 2},
    RunCase{"never_answers", [] { return EchoOutcome{std::nullopt}; }, PingResult::DeviceNotFound, 2, 6},
    RunCase{"address_error", [] { return EchoOutcome{std::unexpect, "cannot resolve"}; }, PingResult::AddressError, 1, 1}));

TEST(PingRun, LoopbackIsFoundThroughTheSystemPinger)
{
    const auto pinger = make_system_pinger();
    // Default limits here, with a real system pinger against loopback.
    PingTestRun run(*pinger);
    QSignalSpy finished(&run, &PingTestRun::finished);
    run.start("127.0.0.1");
    ASSERT_TRUE(finished.wait(kSignalTimeoutMs));
    EXPECT_EQ(finished.at(0).at(0).value<PingResult>(), PingResult::DeviceFound);
}

} // namespace
} // namespace tessaril
