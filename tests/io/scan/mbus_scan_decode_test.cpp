// The scan worker, paced a tenth of the product's time, against a converter simulated on a
// loopback address.

#include "io/scan/mbus_scan_decode.h"

#include "core/scan/gateway.h"
#include "core/scan/request_frames.h"
#include "mbus_frames.h"
#include "virtual_line/virtual_converter.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tessaril {
namespace {

using testing_frames::Bytes;
using testing_frames::bytes_of;

Bytes bytes_of(const QByteArray& data) { return {data.begin(), data.end()}; }

// A response frame of meter `primary` with one volume record, padded with idle
// fillers to `size` bytes.
Bytes meter_frame(std::uint8_t primary, std::size_t size = 28)
{
    const std::size_t length = size - testing_frames::kResponseFrameOverhead;
    Bytes records;
    records.reserve(length);
    records.assign({0x01, 0x13, 0x07});
    records.resize(length, 0x2F);
    return testing_frames::response_frame(primary, 0x12345678, records);
}

// The converter's UDP side on a loopback address, answering through `handler` on the
// test's thread.
class FakeConverter {
public:
    using Handler = std::function<void(FakeConverter&, const QNetworkDatagram&)>;

    FakeConverter(const char* address, Handler handler) : handler_(std::move(handler))
    {
        EXPECT_TRUE(socket_.bind(QHostAddress(address), 0));
        EXPECT_TRUE(elsewhere_.bind(QHostAddress(address), 0));
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                const auto datagram = socket_.receiveDatagram();
                received.push_back(bytes_of(datagram.data()));
                handler_(*this, datagram);
            }
        });
    }

    quint16 port() const { return socket_.localPort(); }

    void reply(const QNetworkDatagram& to, const Bytes& bytes)
    {
        send(socket_, to, bytes);
    }
    // The same bytes from another port of the same address.
    void reply_from_elsewhere(const QNetworkDatagram& to, const Bytes& bytes)
    {
        send(elsewhere_, to, bytes);
    }

    std::size_t count(const Bytes& datagram) const
    {
        return static_cast<std::size_t>(std::count(received.begin(), received.end(), datagram));
    }

    std::vector<Bytes> received;

private:
    static void send(QUdpSocket& from, const QNetworkDatagram& to, const Bytes& bytes)
    {
        from.writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<qint64>(bytes.size()), to.senderAddress(),
                           static_cast<quint16>(to.senderPort()));
    }

    Handler handler_;
    QUdpSocket socket_;
    QUdpSocket elsewhere_;
};

// Answers the gateway commands as the converter does; M-Bus frames go to `mbus`.
FakeConverter::Handler gateway_then(
    std::function<void(FakeConverter&, const QNetworkDatagram&, const Bytes&)> mbus)
{
    auto gateway = std::make_shared<sim::VirtualConverter>(std::vector<sim::VirtualMeter>{});
    return [gateway, mbus](FakeConverter& converter, const QNetworkDatagram& datagram) {
        const auto bytes = bytes_of(datagram.data());
        if (bytes[0] == 0x10 || bytes[0] == 0x68) {
            mbus(converter, datagram, bytes);
            return;
        }
        if (auto reply = gateway->Handle(bytes))
            converter.reply(datagram, *reply);
    };
}

// Answers the gateway commands; the M-Bus line stays silent.
FakeConverter::Handler silent_line()
{
    return gateway_then([](FakeConverter&, const QNetworkDatagram&, const Bytes&) {});
}

ScanNotice primary(quint32 address, bool found)
{
    return {NoticeKind::Meter, address, found, ScanKind::Primary};
}

class ScanWorker : public testing::Test {
protected:
    ScanWorker()
    {
        QObject::connect(&worker, &TMBusScanDecode::Update_Slave_List,
                         [this](NoticeKind kind, quint32 number, bool found, ScanKind scan_kind) {
                             notices.push_back({kind, number, found, scan_kind});
                             if (on_notice)
                                 on_notice(notices.back());
                         });
        // Every pause and time-out a tenth of the product's: a reply from the fake
        // converter on this thread still has 180 ms or more.
        worker.Set_Time_Scale(0.1);
    }

    ScanSettings settings(const char* address, TScanType type = TScanType::saPrimaryAddress)
    {
        ScanSettings s;
        s.IP_Address = address;
        s.ScanType = type;
        return s;
    }

    // Waits for the end of the scan; false when it does not end within `ms`.
    bool wait_for_end(int ms = 20000)
    {
        return ended.count() > 0 || ended.wait(ms);
    }

    ScanResult end_result() { return ended.at(0).at(0).value<ScanResult>(); }

    TMBusScanDecode worker;
    QSignalSpy ended{&worker, &TMBusScanDecode::Scan_Ended};
    QSignalSpy failed{&worker, &TMBusScanDecode::Scan_Failed};
    std::vector<ScanNotice> notices;
    std::function<void(const ScanNotice&)> on_notice;
};

TEST_F(ScanWorker, ReadsTheMeterThatAnswersAndDropsForeignOrOversizedDatagrams)
{
    // Meter 0's answer comes from a foreign port and as an oversized datagram whose
    // first 2051 bytes are an acceptable frame: both must be dropped, so meter 0 is
    // not found. Meter 1 answers properly, and the stop asked before its answer
    // leaves is taken after that meter, however slowly the test's thread runs.
    FakeConverter converter("127.0.0.21", gateway_then([this](FakeConverter& c,
                                                              const QNetworkDatagram& d,
                                                              const Bytes& bytes) {
        if (bytes == Build_REQ_UD2(0, 0, {})) {
            c.reply_from_elsewhere(d, meter_frame(0));
            auto oversized = meter_frame(0, kAnswerCapacity);
            oversized.push_back(0x16);
            c.reply(d, oversized);
        } else if (bytes == Build_REQ_UD2(1, 0, {})) {
            worker.Stop_Scan();
            c.reply(d, meter_frame(1));
        }
    }));
    worker.Set_Converter_Port(converter.port());
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.21")));
    EXPECT_TRUE(worker.InScan());
    const auto again = worker.Start_Scan(settings("127.0.0.21", TScanType::saSecondaryAddress));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().refusal, StartRefusal::Busy);
    ASSERT_TRUE(wait_for_end());

    EXPECT_EQ(notices, (std::vector<ScanNotice>{{NoticeKind::Start, 0, false, ScanKind::Primary},
                                                primary(0, false), primary(1, true),
                                                {NoticeKind::End, 0, false, ScanKind::Primary}}));
    EXPECT_EQ(end_result(), ScanResult::Normal);
    EXPECT_FALSE(worker.InScan());
    EXPECT_EQ(worker.Result(), ScanResult::Normal);
    EXPECT_EQ(failed.count(), 0);
    const auto slaves = worker.Slaves();
    ASSERT_EQ(slaves.size(), 1u);
    EXPECT_EQ(slaves[0].Primary_Addresss, 1);
    EXPECT_EQ(converter.count(bytes_of(kDisableAnalyzerCommand)), 1u);
    EXPECT_EQ(converter.received.at(1), Build_Serial_Settings(2400, 1));
}

// Other hosts' datagrams to the scan's port just before every reply of the
// converter: a burst of small ones or one large one. The kernel keeps the reply
// behind them, and the scan reads the line as if they were not there.
struct FloodCase {
    const char* name;
    int datagrams;
    qint64 size;
};

void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.name; }

class FloodBeforeEachReply : public ScanWorker, public testing::WithParamInterface<FloodCase> {};

TEST_P(FloodBeforeEachReply, LosesNoReply)
{
    QUdpSocket flooder;
    ASSERT_TRUE(flooder.bind(QHostAddress("127.0.0.28"), 0));
    const QByteArray noise(GetParam().size, 'x');
    auto line = gateway_then([](FakeConverter& c, const QNetworkDatagram& d, const Bytes& bytes) {
        if (bytes == Build_REQ_UD2(1, 0, {}))
            c.reply(d, meter_frame(1));
    });
    FakeConverter converter("127.0.0.27", [&](FakeConverter& c, const QNetworkDatagram& d) {
        for (int i = 0; i < GetParam().datagrams; ++i)
            flooder.writeDatagram(noise, d.senderAddress(), static_cast<quint16>(d.senderPort()));
        line(c, d);
    });
    worker.Set_Converter_Port(converter.port());
    worker.Set_Last_Primary(2);
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.27")));
    ASSERT_TRUE(wait_for_end());

    EXPECT_EQ(end_result(), ScanResult::Normal) << "the converter's analyzer-mode replies arrived";
    EXPECT_EQ(notices, (std::vector<ScanNotice>{{NoticeKind::Start, 0, false, ScanKind::Primary},
                                                primary(0, false), primary(1, true), primary(2, false),
                                                {NoticeKind::End, 0, false, ScanKind::Primary}}));
    EXPECT_EQ(worker.Slaves().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, FloodBeforeEachReply, testing::Values(
    FloodCase{"FortySmallDatagrams", 40, 64},
    FloodCase{"OneLargeDatagram", 1, 60000},
    FloodCase{"AHundredMediumDatagrams", 100, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanWorker, SilentConverterEndsWithResultTwoAfterThreeOffCommands)
{
    FakeConverter converter("127.0.0.22", [](FakeConverter&, const QNetworkDatagram&) {});
    worker.Set_Converter_Port(converter.port());
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.22")));
    ASSERT_TRUE(wait_for_end());
    EXPECT_EQ(worker.Result(), ScanResult::NoAnalyzer);
    EXPECT_EQ(end_result(), ScanResult::NoAnalyzer);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(converter.received, (std::vector<Bytes>{bytes_of(kEnableAnalyzerCommand),
                                                      bytes_of(kDisableAnalyzerCommand),
                                                      bytes_of(kDisableAnalyzerCommand),
                                                      bytes_of(kDisableAnalyzerCommand)}));
}

TEST_F(ScanWorker, AbortClosesInTheBackgroundAndANewScanWaitsForIt)
{
    FakeConverter converter("127.0.0.23", silent_line());
    worker.Set_Converter_Port(converter.port());
    // The remote option adds 10 s to every time-out: only the abort ends this wait.
    worker.Set_Time_Scale(1.0);
    auto remote = settings("127.0.0.23", TScanType::saSecondaryAddress);
    remote.Remote = true;
    on_notice = [this](const ScanNotice&) { worker.Abort_Scan(); };
    ASSERT_TRUE(worker.Start_Scan(remote));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }, 5000));

    // Closing: the worker is busy until analyzer mode is off.
    const auto refused = worker.Start_Scan(settings("127.0.0.23"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().refusal, StartRefusal::Busy);
    ASSERT_TRUE(wait_for_end(5000));
    EXPECT_EQ(notices,
              (std::vector<ScanNotice>{{NoticeKind::Start, 0, false, ScanKind::Secondary}}));
    EXPECT_EQ(end_result(), ScanResult::Normal);
    EXPECT_EQ(converter.received.back(), bytes_of(kDisableAnalyzerCommand));
    EXPECT_EQ(converter.count(bytes_of(kDisableAnalyzerCommand)), 1u);

    // Idle again: the next scan starts and runs.
    worker.Cancel_Device_List();
    worker.Set_Time_Scale(0.1);
    on_notice = [this](const ScanNotice&) { worker.Stop_Scan(); };
    ended.clear();
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.23")));
    ASSERT_TRUE(wait_for_end());
    EXPECT_EQ(converter.count(bytes_of(kDisableAnalyzerCommand)), 2u);
}

TEST_F(ScanWorker, AnAddressThatIsNoAddressEndsTheScanAtOnce)
{
    ASSERT_TRUE(worker.Start_Scan(settings("192.168.2")));
    ASSERT_TRUE(wait_for_end(2000));
    EXPECT_EQ(worker.Result(), ScanResult::NoAnalyzer);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(ScanWorker, APortAlreadyBoundRefusesTheStartWithTheReason)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress("127.0.0.24"), 0, QAbstractSocket::DontShareAddress));
    worker.Set_Local_Port(holder.localPort());
    const auto started = worker.Start_Scan(settings("127.0.0.24"));
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().refusal, StartRefusal::NoSocket);
    const auto reason = started.error().reason.toStdString();
    EXPECT_NE(reason.find(std::to_string(holder.localPort())), std::string::npos) << reason;
    EXPECT_NE(reason.find("in use"), std::string::npos) << reason;
    EXPECT_FALSE(worker.InScan());
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 0);

    // With the port free the same worker scans.
    holder.close();
    ASSERT_TRUE(worker.Start_Scan(settings("192.168.2")));
    ASSERT_TRUE(wait_for_end());
}

TEST_F(ScanWorker, AFailedSendEndsTheScanWithTheReason)
{
    // The system refuses a datagram to port 0.
    worker.Set_Converter_Port(0);
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.25")));
    ASSERT_TRUE(wait_for_end());
    EXPECT_EQ(end_result(), ScanResult::SendFailed);
    EXPECT_EQ(worker.Result(), ScanResult::SendFailed);
    EXPECT_FALSE(worker.InScan());
    EXPECT_TRUE(notices.empty());
    ASSERT_EQ(failed.count(), 1);
    const auto reason = failed.at(0).at(0).toString().toStdString();
    EXPECT_NE(reason.find("cannot send to 127.0.0.25:0"), std::string::npos) << reason;
}

} // namespace
} // namespace tessaril
