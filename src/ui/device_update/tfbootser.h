#pragma once
// Update by serial: tells how to put the converter into its boot mode, lets the
// user pick the serial port and what to write, then starts the serial updater
// with the port, the choices and the two files on its command line.

#include "core/device_update/serial_update_arguments.h"
#include "ui/device_update/update_dialog.h"

#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QToolButton;

namespace tessaril {

class TFBootSer final : public UpdateDialog {
    Q_OBJECT
public:
    // Lists the serial ports that exist; the ports of the machine unless a test
    // offers its own.
    using PortLister = std::function<QStringList()>;

    TFBootSer(UpdateContext context, PortLister list_ports, QWidget* parent = nullptr);

    void Set_Lang() override;

    // Lists the ports again and selects the first.
    void update_ComPort();
    // Next: to the options page once a port is selected; else message 89.
    void Btn_NextClick();
    // Update: starts the serial updater.
    void Btn_UpdateClick();

    // The updater's arguments for the selected port and the check boxes.
    [[nodiscard]] QStringList arguments() const;

    QWidget* P_Steps = nullptr;
    std::array<QLabel*, 5> L_Steps{};  // L_Steps1 ... L_Steps5, the instructions
    QComboBox* CB_Com = nullptr;
    QToolButton* Btn_COM_List = nullptr;

protected:
    void build_first_page() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* make_steps_page();

    PortLister list_ports_;
};

} // namespace tessaril
