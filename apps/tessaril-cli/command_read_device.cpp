// tessaril-cli read-device PORT OUT.bin: reads the configuration image out of an
// MS/TP device through its boot loader and writes it to OUT.bin, which must not
// exist yet. Ctrl-C stops the read; nothing is written then.

#include "cli_command.h"
#include "interrupt_notifier.h"

#include "core/common/safe_file.h"
#include "io/serial_updater/configuration_reader.h"

#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tessaril::cli {
namespace {

bool output_is_terminal()
{
#ifdef _WIN32
    return false;
#else
    return ::isatty(STDOUT_FILENO) == 1;
#endif
}

struct ReadOutcome {
    std::optional<QByteArray> image;
    ConfigurationReader::Failure failure = ConfigurationReader::Failure::Device;
    std::string reason;
};

// Runs the read to its end, showing its progress on one line.
ReadOutcome read_image(const QString& port)
{
    int argc = 1;
    char name[] = "tessaril-cli";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ConfigurationReader reader(port);
    ReadOutcome outcome;
    // A terminal sees one line that counts up; a file or a pipe a line every tenth.
    const bool terminal = output_is_terminal();
    int shown = -1;
    QObject::connect(&reader, &ConfigurationReader::progress, &app, [&shown, terminal](int percent) {
        const int step = terminal ? percent : percent / 10 * 10;
        if (step == shown)
            return;
        shown = step;
        std::cout << (terminal ? "\r" : "") << "Reading the configuration image: " << step << '%'
                  << (terminal ? "" : "\n") << std::flush;
    });
    QObject::connect(&reader, &ConfigurationReader::read, &app, [&](const QByteArray& image) {
        outcome.image = image;
        app.quit();
    });
    QObject::connect(&reader, &ConfigurationReader::failed, &app,
                     [&](ConfigurationReader::Failure failure, const ReadFailureReason& reason) {
                         outcome.failure = failure;
                         outcome.reason = catalogue_message(Catalogue(), reason.message, reason.arguments);
                         app.quit();
                     });
    InterruptNotifier interrupt;
    QObject::connect(&interrupt, &InterruptNotifier::interrupted, &reader, &ConfigurationReader::stop);
    std::cout << "Reading the configuration image of the device on " << port.toStdString() << '\n';
    QMetaObject::invokeMethod(&reader, &ConfigurationReader::start, Qt::QueuedConnection);
    app.exec();
    if (terminal && shown >= 0)
        std::cout << '\n';
    return outcome;
}

} // namespace

int run_read_device(std::span<char* const> args)
{
    if (args.size() != 2)
        return kUsage;
    const std::filesystem::path out = args[1];
    if (name_exists(out)) {
        std::cerr << "tessaril-cli: " << out.string() << " exists already; nothing was read\n";
        return kInputError;
    }
    const auto outcome = read_image(QString::fromLocal8Bit(args[0]));
    if (!outcome.image) {
        std::cerr << "tessaril-cli: " << outcome.reason << "; nothing was written\n";
        return outcome.failure == ConfigurationReader::Failure::Device ? kDeviceError : kInputError;
    }
    // Checked again: the read takes a while, and what appeared meanwhile is kept.
    if (name_exists(out)) {
        std::cerr << "tessaril-cli: " << out.string() << " appeared during the read; nothing was written\n";
        return kInputError;
    }
    const auto& image = *outcome.image;
    if (const auto written = write_file_safely(out, std::string_view(image.constData(), image.size())); !written) {
        std::cerr << "tessaril-cli: " << written.error() << '\n';
        return kInputError;
    }
    std::cout << "Wrote the configuration image, " << image.size() << " bytes, to " << out.string() << '\n';
    return kSuccess;
}

} // namespace tessaril::cli
