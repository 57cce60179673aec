#pragma once
// Reads the configuration image out of an MS/TP device through its boot loader:
// opens the port, checks the device kind as the update does, reads the image's
// header to learn its length, then reads the image and cuts it where it ends.
// Everything it learns arrives as signals on the owner's thread.

#include "core/shell/catalogue_message.h"
#include "io/serial_updater/tarm_ser.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tessaril {

// Why a read gave no image, as a catalogue message (the port first) and its arguments.
struct ReadFailureReason {
    int message;
    std::vector<std::string> arguments;
};

class ConfigurationReader final : public QObject {
    Q_OBJECT
public:
    // Why a read did not give an image.
    enum class Failure {
        Device,  // the port, the device's answers or its kind code
        Content, // the device answered, but holds no whole MS/TP image
        Local,   // a temporary file of the read could not be made or read
    };
    Q_ENUM(Failure)

    // `Com_Port` is the serial device's name.
    explicit ConfigurationReader(QString Com_Port, QObject* parent = nullptr);

    // Starts the read; `read` or `failed` follows, once.
    void start();
    // Stops the read where it stands; `failed` follows.
    void stop();

    const QString& Com_Port() const { return worker_.Com_Port(); }

signals:
    // Percent of the image read so far.
    void progress(int percent);
    // The image, exactly as long as the image says it is.
    void read(const QByteArray& image);
    // The read ended without an image; the reason names the port and the step.
    void failed(tessaril::ConfigurationReader::Failure failure, const tessaril::ReadFailureReason& reason);

private:
    enum class Step { NotStarted, Connecting, Settling, ReadingKind, ReadingHead, ReadingImage, Ended };

    void connection_changed(boot::ConnectionState state, const QString& reason);
    void read_kind();
    void operation_ended(const boot::OperationEnd& end);
    void kind_read(std::int32_t kind_code);
    void head_read();
    void image_read();
    // Starts reading `length` bytes of the configuration section into the scratch file `file`.
    void read_section(std::size_t length, const char* file);
    // The bytes of the scratch file `name`; nothing, and the read fails, when it cannot be read.
    std::optional<std::string> read_scratch(const char* name);
    // Fails the read: the device holds no whole MS/TP image, for `reason`.
    void no_image(const std::string& reason);
    // The port's name, as the reasons name it.
    std::string port() const;
    void progress_changed(const boot::TransferProgress& progress);
    void fail(Failure failure, int message, std::vector<std::string> arguments = {});

    Tarm_SER worker_;
    QTemporaryDir scratch_;
    Step step_ = Step::NotStarted;
    QString last_error_; // the worker's last failed step and reason
};

} // namespace tessaril
