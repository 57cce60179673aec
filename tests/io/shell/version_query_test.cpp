#include "io/shell/version_query.h"

#include "local_web_server.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <optional>

namespace tessaril {
namespace {

using test::LocalWebServer;
using test::ok_page;

// Runs one query against `base_url` and returns its outcome, or nothing when no
// outcome arrived in time.
std::optional<bool> query(const QString& base_url, std::chrono::milliseconds timeout)
{
    VersionQuery version(base_url);
    version.set_timeout(timeout);
    QSignalSpy spy(&version, &VersionQuery::finished);
    // The name passed to start becomes the nomesw value in the request path.
    version.start("DU52310");
    EXPECT_TRUE(version.running());
    // 10 s bounds the wait itself, apart from the query's own time-out, so a query that never
    // reports gives nullopt.
    if (!spy.wait(10000))
        return std::nullopt;
    EXPECT_FALSE(version.running());
    return spy.takeFirst().at(0).toBool();
}

struct AnswerCase {
    const char* name;
    QByteArray response;
    bool newer;
};

class VersionAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(VersionAnswer, GivesTheServiceVerdict)
{
    LocalWebServer server(GetParam().response);
    EXPECT_EQ(query(server.base_url(), std::chrono::milliseconds(5000)), GetParam().newer);
}

// A lower-case ver. with blanks and a line end still counts; a 404 stays false though its body
// names 9.999; 1.615 followed by 1 MiB of spaces is false.
INSTANTIATE_TEST_SUITE_P(
    Answers, VersionAnswer,
    testing::Values(
        AnswerCase{"NewerInLowerCaseWithBlanks", ok_page("  ver. 1.615 \r\n"), true},
        AnswerCase{"SameVersion", ok_page("VER. 1.614"), false},
        AnswerCase{"NoVersionKnown", ok_page("VER. 0.000"), false},
        AnswerCase{"EmptyAnswer", ok_page(""), false},
        AnswerCase{"HttpErrorWithAVersionInItsBody",
                   "HTTP/1.0 404 Not Found\r\nContent-Length: 10\r\n\r\nVER. 9.999", false},
        AnswerCase{"OverlongAnswer", ok_page("VER. 1.615" + QByteArray(1 << 20, ' ')), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionQuery, SendsTheQueryWithTheStatedHeaders)
{
    LocalWebServer server(ok_page("VER. 1.614"));
    ASSERT_TRUE(query(server.base_url(), std::chrono::milliseconds(5000)).has_value());
    const QByteArray request = server.request();
    EXPECT_TRUE(request.startsWith("GET /home/download/GetversionSW.asp?nomesw=DU52310 HTTP/1."))
        << request.toStdString();
    EXPECT_TRUE(request.contains(
        "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    EXPECT_TRUE(request.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
    // Compared in lower case so the letter case of the header name does not matter.
    EXPECT_TRUE(request.toLower().contains("\r\nconnection: close\r\n"));
    EXPECT_FALSE(request.toLower().contains("\r\ncookie:"));
}

TEST(VersionQuery, AServerThatNeverAnswersCountsAsNoNewerVersion)
{
    // An empty response makes the server read the request but never answer, so only the 300 ms
    // time-out ends the query.
    LocalWebServer silent{QByteArray()};
    EXPECT_EQ(query(silent.base_url(), std::chrono::milliseconds(300)), false);
}

TEST(VersionQuery, ARefusedConnectionCountsAsNoNewerVersion)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString base = "http://127.0.0.1:" + QString::number(closed.serverPort());
    // Closing right after listening leaves a port with nothing on it, so the connection is
    // refused.
    closed.close();
    EXPECT_EQ(query(base, std::chrono::milliseconds(5000)), false);
}

TEST(VersionQuery, ACancelledQueryReportsNothingAndARestartReportsOnce)
{
    LocalWebServer server(ok_page("VER. 1.615"));
    VersionQuery version(server.base_url());
    QSignalSpy spy(&version, &VersionQuery::finished);
    version.start("DU52310");
    version.cancel();
    EXPECT_FALSE(version.running());
    version.start("DU52310");
    version.start("DU52310"); // abandons the one before
    ASSERT_TRUE(spy.wait(10000));
    // Of three starts and one cancel, only the last start reports, and its answer, 1.615, counts
    // as newer.
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    // Anything still in flight would have arrived by the time a later query is answered.
    LocalWebServer other(ok_page("VER. 1.614"));
    EXPECT_EQ(query(other.base_url(), std::chrono::milliseconds(5000)), false);
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
} // namespace tessaril
