#pragma once
// Update over Ethernet: asks the converter's IP address, checks with ICMP echoes
// that it answers, lets the user choose what to write, then writes the job file
// Ethernet_Update.xml and starts the external Ethernet updater.

#include "core/device_update/ethernet_job.h"
#include "core/device_update/ping_test.h"
#include "ui/device_update/update_dialog.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace tessaril {

class Pinger;
class PingTestRun;
struct ProgramSettings;

class TFBootTCP final : public UpdateDialog {
    Q_OBJECT
public:
    // Makes the pinger of the ping test, when the first test starts.
    using PingerFactory = std::function<std::unique_ptr<Pinger>()>;

    // `settings` holds Last_IP_Address: it fills the address at each showing and
    // takes the address on Next.
    TFBootTCP(UpdateContext context, ProgramSettings& settings, PingerFactory make_pinger,
              PingLimits limits = {}, QWidget* parent = nullptr);
    ~TFBootTCP() override;

    void Set_Lang() override;

    // Ping: echoes to the address until the converter has answered twice or ten
    // seconds have passed; the result shows in LPing when it is known.
    void LbButton1Click();
    // Next: to the options page once the converter has answered; else message 72.
    void LbButton2Click();
    // Update: writes the job file and starts the Ethernet updater.
    void LbButton4Click();

    // The job the controls describe.
    [[nodiscard]] EthernetJob job() const;

    // The converter's address when the user chose Check Device after the update
    // (once; the request is then forgotten).
    [[nodiscard]] std::optional<QString> take_check_request();

    // The last ping test found the converter.
    [[nodiscard]] bool device_found() const { return ping_result_ == PingResult::DeviceFound; }

    QWidget* P_Address = nullptr;
    QLabel* L_IP_Address = nullptr;
    std::array<QLineEdit*, 4> E_IP{};  // E_IP1 ... E_IP4, the octets
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* L_Ping = nullptr;
    QPushButton* Btn_Ping = nullptr;
    QLabel* LPing = nullptr;
    // Check Device, offered once the Ethernet updater has run.
    QPushButton* Btn_CheckDevice = nullptr;

protected:
    void build_first_page() override;
    void showEvent(QShowEvent* event) override;
    // A full stop typed in an octet edit moves on to the next one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* make_address_page();
    void FormShow();
    void ping_finished(PingResult result);
    void show_ping_result();
    // The four octet texts joined with ".".
    QString address() const;

    ProgramSettings& settings_;
    PingerFactory make_pinger_;
    PingLimits limits_;
    std::unique_ptr<Pinger> pinger_;
    std::unique_ptr<PingTestRun> ping_test_;
    // The last ping test's result: it counts for Next until the next test, also
    // across showings; LPing shows it from the test's end to the next showing.
    std::optional<PingResult> ping_result_;
    std::optional<QString> check_request_;
};

} // namespace tessaril
