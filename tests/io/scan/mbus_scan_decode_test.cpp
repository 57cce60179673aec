// The scan worker in real time against a converter simulated on a loopback address.

#include "io/scan/mbus_scan_decode.h"

#include "core/scan/gateway.h"
#include "core/scan/request_frames.h"
#include "core/scan/virtual_converter.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace tessaril {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const QByteArray& data) { return {data.begin(), data.end()}; }
Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// A response frame of meter `primary` with one volume record, padded with idle
// fillers to `size` bytes.
Bytes meter_frame(std::uint8_t primary, std::size_t size = 28)
{
    Bytes body{0x08, primary, 0x72, 0x78, 0x56, 0x34, 0x12, 0x2D, 0x2C, 0x01, 0x07,
               0x00, 0x00, 0x00, 0x00, 0x01, 0x13, 0x07};
    body.resize(size - 6, 0x2F);
    const auto length = static_cast<std::uint8_t>(body.size());
    Bytes frame;
    frame.reserve(body.size() + 6);
    frame.assign({0x68, length, length, 0x68});
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(static_cast<std::uint8_t>(std::accumulate(body.begin(), body.end(), 0u)));
    frame.push_back(0x16);
    return frame;
}

// The converter's UDP side on a loopback address, answering through `handler`.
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
    auto gateway = std::make_shared<VirtualConverter>(std::vector<VirtualMeter>{});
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

struct Notice {
    int kind;
    quint32 number;
    int found;
    int scan_kind;
    friend bool operator==(const Notice&, const Notice&) = default;
};

class ScanWorker : public testing::Test {
protected:
    ScanWorker()
    {
        QObject::connect(&worker, &TMBusScanDecode::Update_Slave_List,
                         [this](int kind, quint32 number, int found, int scan_kind) {
                             notices.push_back({kind, number, found, scan_kind});
                             if (on_notice)
                                 on_notice(notices.back());
                         });
    }

    ScanSettings settings(const char* address, TScanType type = TScanType::saPrimaryAddress)
    {
        ScanSettings s;
        s.IP_Address = address;
        s.ScanType = type;
        return s;
    }

    // Waits for the end of the scan; false when it does not end within `ms`.
    bool wait_for_end(int ms)
    {
        return ended.count() > 0 || ended.wait(ms);
    }

    TMBusScanDecode worker;
    QSignalSpy ended{&worker, &TMBusScanDecode::Scan_Ended};
    std::vector<Notice> notices;
    std::function<void(const Notice&)> on_notice;
};

TEST_F(ScanWorker, ReadsTheMeterThatAnswersAndDropsForeignOrOversizedDatagrams)
{
    // Meter 0's answer comes from a foreign port and as an oversized datagram whose
    // first 2051 bytes are an acceptable frame: both must be dropped, so meter 0 is
    // not found. Meter 1 answers properly.
    FakeConverter converter("127.0.0.21", gateway_then([](FakeConverter& c,
                                                          const QNetworkDatagram& d,
                                                          const Bytes& bytes) {
        if (bytes == Build_REQ_UD2(0, 0, {})) {
            c.reply_from_elsewhere(d, meter_frame(0));
            auto oversized = meter_frame(0, kAnswerCapacity);
            oversized.push_back(0x16);
            c.reply(d, oversized);
        } else if (bytes == Build_REQ_UD2(1, 0, {})) {
            c.reply(d, meter_frame(1));
        }
    }));
    worker.Set_Converter_Port(converter.port());
    on_notice = [this](const Notice& n) {
        if (n.kind == 2 && n.number == 1)
            worker.Stop_Scan();
    };
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.21")));
    EXPECT_TRUE(worker.InScan());
    EXPECT_FALSE(worker.Start_Scan(settings("127.0.0.21", TScanType::saSecondaryAddress)));
    ASSERT_TRUE(wait_for_end(20000));

    EXPECT_EQ(notices, (std::vector<Notice>{{1, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 1, 1},
                                            {3, 0, 0, 1}}));
    EXPECT_EQ(ended.takeFirst().at(0).toInt(), kResultNormal);
    EXPECT_FALSE(worker.InScan());
    EXPECT_EQ(worker.Result(), kResultNormal);
    const auto slaves = worker.Slaves();
    ASSERT_EQ(slaves.size(), 1u);
    EXPECT_EQ(slaves[0].Primary_Addresss, 1);
    EXPECT_EQ(converter.count(bytes_of(kDisableAnalyzerCommand)), 1u);
    EXPECT_EQ(converter.received.at(1), Build_Serial_Settings(2400, 1));
}

TEST_F(ScanWorker, SilentConverterEndsWithResultTwoAfterThreeOffCommands)
{
    FakeConverter converter("127.0.0.22", [](FakeConverter&, const QNetworkDatagram&) {});
    worker.Set_Converter_Port(converter.port());
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.22")));
    ASSERT_TRUE(wait_for_end(20000));
    EXPECT_EQ(worker.Result(), kResultNoAnalyzer);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(converter.received, (std::vector<Bytes>{bytes_of(kEnableAnalyzerCommand),
                                                      bytes_of(kDisableAnalyzerCommand),
                                                      bytes_of(kDisableAnalyzerCommand),
                                                      bytes_of(kDisableAnalyzerCommand)}));
}

TEST_F(ScanWorker, AbortEndsTheScanAndSwitchesAnalyzerModeOff)
{
    FakeConverter converter("127.0.0.23",
                            gateway_then([](FakeConverter&, const QNetworkDatagram&, const Bytes&) {}));
    worker.Set_Converter_Port(converter.port());
    on_notice = [this](const Notice&) { worker.Abort_Scan(); };
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.23", TScanType::saSecondaryAddress)));
    ASSERT_TRUE(wait_for_end(20000));
    EXPECT_EQ(notices, (std::vector<Notice>{{1, 0, 0, 2}}));
    EXPECT_EQ(worker.Result(), kResultNormal);
    EXPECT_EQ(converter.received.back(), bytes_of(kDisableAnalyzerCommand));
    // A new scan can start once the worker is idle.
    worker.Cancel_Device_List();
    on_notice = {};
    ended.clear();
    ASSERT_TRUE(worker.Start_Scan(settings("127.0.0.2x")));
    ASSERT_TRUE(wait_for_end(5000));
}

TEST_F(ScanWorker, AnAddressThatIsNoAddressEndsTheScanAtOnce)
{
    ASSERT_TRUE(worker.Start_Scan(settings("192.168.2")));
    ASSERT_TRUE(wait_for_end(2000));
    EXPECT_EQ(worker.Result(), kResultNoAnalyzer);
    EXPECT_TRUE(notices.empty());
}

} // namespace
} // namespace tessaril
