#include "io/device_update/serial_ports.h"

#include "core/device_update/port_names.h"

#include <QSerialPortInfo>

#include <algorithm>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

std::optional<QString> serial_device_problem(const QString& device)
{
#ifdef _WIN32
    // The updater opens the name itself and shows in its window when it cannot.
    (void)device;
    return std::nullopt;
#else
    const QByteArray path = device.toLocal8Bit();
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISCHR(status.st_mode))
        return QString();
    // Opened without waiting for a carrier and without becoming the controlling
    // terminal, then closed at once: only to ask whether it is a terminal.
    const int descriptor = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        // A port another program holds is a port, as the port list counts it.
        return errno == EBUSY || errno == EACCES ? std::nullopt
                                                 : std::optional(QString::fromLocal8Bit(std::strerror(errno)));
    const bool terminal = ::isatty(descriptor) == 1;
    ::close(descriptor);
    if (!terminal)
        return QString();
    return std::nullopt;
#endif
}

} // namespace tessaril
