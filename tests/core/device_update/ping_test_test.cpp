#include "core/device_update/ping_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tessaril {
namespace {

using std::chrono::milliseconds;

// A converter in virtual time: `reply(n)` says what the n-th echo gets.
class VirtualPing final : public PingPort {
public:
    using Reply = std::expected<std::optional<int>, std::string>;
    explicit VirtualPing(std::function<Reply(int)> reply) : reply_(std::move(reply)) {}

    Reply echo(const std::string& host, std::string_view payload, milliseconds timeout) override
    {
        EXPECT_EQ(host, "192.168.2.205");
        EXPECT_EQ(payload, "abcdefghijklmnopqrstuvwa");
        auto reply = reply_(echoes++);
        now_ += reply && reply->has_value() ? milliseconds(2) : timeout;
        return reply;
    }
    milliseconds now() override { return now_; }
    void wait(milliseconds time) override { now_ += time; }

    int echoes = 0;

private:
    std::function<Reply(int)> reply_;
    milliseconds now_{0};
};

struct PingCase {
    const char* name;
    std::function<VirtualPing::Reply(int)> reply;
    PingResult result;
    int min_echoes;
    int max_echoes;
    milliseconds min_time;
};

void PrintTo(const PingCase& c, std::ostream* out) { *out << c.name; }

class PingTest : public ::testing::TestWithParam<PingCase> {};

TEST_P(PingTest, EndsAfterTwoAnswersOrTenSeconds)
{
    const auto& c = GetParam();
    VirtualPing port(c.reply);
    EXPECT_EQ(run_ping_test(port, "192.168.2.205"), c.result);
    EXPECT_GE(port.echoes, c.min_echoes);
    EXPECT_LE(port.echoes, c.max_echoes);
    EXPECT_GE(port.now(), c.min_time);
}

using R = VirtualPing::Reply;
INSTANTIATE_TEST_SUITE_P(Table, PingTest, ::testing::Values(
    PingCase{"always_answers", [](int) { return R{24}; }, PingResult::DeviceFound, 2, 2, milliseconds(0)},
    PingCase{"answers_the_first_echo_only", [](int n) { return n == 0 ? R{24} : R{std::nullopt}; },
             PingResult::DeviceFound, 2, 2, milliseconds(0)},
    PingCase{"answers_late", [](int n) { return n == 5 ? R{24} : R{std::nullopt}; },
             PingResult::DeviceFound, 7, 7, milliseconds(2000)},
    PingCase{"never_answers", [](int) { return R{std::nullopt}; }, PingResult::DeviceNotFound, 25, 26,
             milliseconds(10001)},
    PingCase{"answers_without_data", [](int) { return R{0}; }, PingResult::DeviceNotFound, 2, 5001,
             milliseconds(10001)},
    PingCase{"address_cannot_be_resolved", [](int) { return R{std::unexpect, "no such host"}; },
             PingResult::AddressError, 1, 1, milliseconds(0)}));

} // namespace
} // namespace tessaril
