#include "io/device_update/serial_ports.h"

#include "core/device_update/port_names.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace tessaril {

QStringList EnumPorts()
{
    QStringList names;
    for (const auto& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    names.removeDuplicates();
    std::ranges::sort(names, [](const QString& a, const QString& b) {
        return port_name_less(a.toStdString(), b.toStdString());
    });
    return names;
}

QString serial_port_device(const QString& port_name)
{
#ifdef _WIN32
    if (port_name.startsWith(QStringLiteral("\\\\.\\")))
        return port_name;
    return QStringLiteral("\\\\.\\") + port_name;
#else
    if (port_name.startsWith(QLatin1Char('/')))
        return port_name;
    for (const auto& port : QSerialPortInfo::availablePorts())
        if (port.portName() == port_name)
            return port.systemLocation();
    return QStringLiteral("/dev/") + port_name;
#endif
}

} // namespace tessaril
