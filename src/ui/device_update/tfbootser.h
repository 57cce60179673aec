#pragma once
// Update by serial: tells how to put the converter into its boot mode, lets the
// user pick the serial port and what to write, then starts the serial updater
// with the port, the choices and the two files on its command line. For an MS/TP
// configuration it can instead read the configuration out of the device and
// recover it as a new configuration.

#include "core/device_update/serial_update_arguments.h"
#include "ui/device_update/device_recovery.h"
#include "ui/device_update/update_dialog.h"

#include <QStringList>

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace tessaril {

class DeviceReadPage;
struct ReadFailureReason;

class TFBootSer final : public UpdateDialog {
    Q_OBJECT
public:
    // Lists the serial ports that exist; the ports of the machine unless a test
    // offers its own.
    using PortLister = std::function<QStringList()>;

    TFBootSer(UpdateContext context, PortLister list_ports, DeviceRecovery recovery, QWidget* parent = nullptr);

    void Set_Lang() override;

    // Lists the ports again and selects the first.
    void update_ComPort();
    // Next: to the options page once a port is chosen from the list, or typed
    // and found to be a serial port; else the message that says why not.
    void Btn_NextClick();
    // Update: starts the serial updater.
    void Btn_UpdateClick();
    // Read configuration from device: once the name typed is accepted, reads the
    // configuration image through the selected port, then recovers it.
    void Btn_Read_ConfClick();
    // Shows the dialog to read the configuration out of a device only, whatever
    // the active configuration, with `name` as the recovered configuration's name;
    // the options page offers the read and nothing to write. Whether a
    // configuration was recovered.
    [[nodiscard]] bool read_configuration(const std::string& name);

    // Closing while the configuration is read stops the read instead; while the
    // updater runs it is refused.
    void reject() override;

    // The updater's arguments for the selected port and the check boxes.
    [[nodiscard]] QStringList arguments() const;

    QWidget* P_Steps = nullptr;
    std::array<QLabel*, 5> L_Steps{};  // L_Steps1 ... L_Steps5, the instructions
    QComboBox* CB_Com = nullptr;  // the ports found; a port's name or path can also be typed
    QToolButton* Btn_COM_List = nullptr;
    QWidget* P_Read = nullptr;  // the read from the device, shown for an MS/TP configuration only
    QLabel* L_Read_Name = nullptr;
    QLineEdit* E_Read_Name = nullptr;
    QPushButton* Btn_Read_Conf = nullptr;
    DeviceReadPage* P_Reading = nullptr;

protected:
    void build_first_page() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* make_steps_page();
    QWidget* make_read_row();
    void image_read(const QByteArray& image);
    void read_failed(const ReadFailureReason& reason);

    PortLister list_ports_;
    DeviceRecovery recovery_;
    std::string read_name_;  // the name the configuration being read is recovered under
    bool read_only_ = false; // shown to read the configuration only
    std::string offered_name_; // the name the read-only showing starts with
};

} // namespace tessaril
