#pragma once
// The page the serial update dialog shows while it reads the configuration image
// out of the device: the port, and how much of the image has been read. The read
// runs on the boot-loader worker's thread and reports through queued signals, so
// the window keeps answering; the dialog's other controls take no input meanwhile,
// and when the read ends the dialog is as it was.

#include "io/serial_updater/configuration_reader.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace tessaril {

class DeviceReadPage final : public QWidget {
    Q_OBJECT
public:
    // Joins `pages`; `blocked` are the controls outside the pages that take no
    // input while a read runs.
    DeviceReadPage(QStackedWidget& pages, QList<QWidget*> blocked);

    // Reads the configuration image through the serial device `port` and shows this
    // page, with `caption` above the bar, until the read ends; `read` or `failed` follows.
    void start(const QString& port, const QString& caption);
    // Ends the read where it stands, as the user asked; nothing follows.
    void stop();

    bool reading() const { return !reader_.isNull(); }

    QLabel* L_Reading;
    QProgressBar* PB_Reading;

signals:
    // The image read, exactly as long as it says it is.
    void read(const QByteArray& image);
    // The read ended without an image; the reason names the port and the step.
    void failed(const tessaril::ReadFailureReason& reason);

private:
    // Puts the dialog back as it was before the read.
    void end();

    QStackedWidget& pages_;
    QList<QWidget*> blocked_;
    QPointer<ConfigurationReader> reader_;
    QWidget* page_before_ = nullptr;
};

} // namespace tessaril
