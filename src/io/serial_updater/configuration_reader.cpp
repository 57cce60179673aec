/*
 * Drives a Tarm_SER worker through a fixed sequence kept in step_. It starts the worker, waits for
 * the port to open and a settle time, then asks for the device's kind code through
 * read_protection. Next it reads the image header into a scratch file and reads as many bytes as
 * the header names. Finally it cuts the image and checks it. Each worker `ended` signal is routed
 * by the current step. fail() sets step_ to Ended, after which worker signals are ignored, and
 * last_error_ keeps the worker's latest failed step to name in reasons.
 */
#include "io/serial_updater/configuration_reader.h"

#include "core/common/safe_file.h"
#include "core/image_inspection/mstp_image_end.h"
#include "core/recovery/configuration_recovery.h"
#include "core/recovery/recovery_messages.h"
#include "core/serial_updater/boot_memory_map.h"
#include "core/serial_updater/transfer_progress.h"
#include "core/serial_updater/update_sequence.h"
#include "io/common/io_log.h"

#include <QTimer>

namespace tessaril {
namespace {

using boot::kConfigurationSection;

// The files in the scratch folder that the worker reads into.
constexpr const char* kHeadFile = "head.bin";
constexpr const char* kImageFile = "image.bin";

// The bytes the configuration section can hold, as far as a transfer may run.
std::size_t section_room()
{
    const auto section = boot::find_section(boot::MemoryType::Program, kConfigurationSection);
    // limit is the last address inside the section, hence the +1: a section from 0x1000 to 0x1FFF
    // holds 0x1000 bytes. A section missing from the map gives 0 room, so any header length is
    // then refused.
    return section ? section->limit - section->start + 1 : 0;
}

// The span points into `data`, so it is valid only while that string lives.
std::span<const std::uint8_t> bytes_of(const std::string& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

} // namespace

ConfigurationReader::ConfigurationReader(QString Com_Port, QObject* parent)
    : QObject(parent), worker_(std::move(Com_Port))
{
    connect(&worker_, &Tarm_SER::connection_changed, this, &ConfigurationReader::connection_changed);
    connect(&worker_, &Tarm_SER::ended, this, &ConfigurationReader::operation_ended);
    connect(&worker_, &Tarm_SER::progress_changed, this, &ConfigurationReader::progress_changed);
    connect(&worker_, &Tarm_SER::failed, this,
            [this](const QString& step, const QString& reason) { last_error_ = step + ": " + reason; });
}

void ConfigurationReader::start()
{
    if (step_ != Step::NotStarted)
        return;
    // Without a scratch folder no part can be saved, so the read fails before the worker is
    // started.
    if (!scratch_.isValid())
        return fail(Failure::Local, compiler::kReadLocalFailure,
                    {port(), "cannot make a temporary folder: " + scratch_.errorString().toStdString()});
    step_ = Step::Connecting;
    worker_.start_worker();
}

void ConfigurationReader::stop()
{
    if (step_ == Step::Ended || step_ == Step::NotStarted)
        return;
    // fail() sets Ended at once, so whatever the stopped worker still reports is ignored.
    worker_.blocca_operazioni();
    fail(Failure::Device, compiler::kReadStopped, {port()});
}

void ConfigurationReader::connection_changed(boot::ConnectionState state, const QString& reason)
{
    if (state == boot::ConnectionState::Open && step_ == Step::Connecting) {
        // The device gets the same time after the port opens as in the update.
        step_ = Step::Settling;
        // read_kind only runs if the step is still Settling when the timer fires. A stop or a
        // closed port during the pause therefore cancels it.
        QTimer::singleShot(boot::kPortSettle, this, &ConfigurationReader::read_kind);
        return;
    }
    // A closed port fails any read not yet ended, including one still connecting.
    if (state == boot::ConnectionState::Closed && step_ != Step::Ended)
        fail(Failure::Device, compiler::kReadCannotUsePort, {port(), reason.toStdString()});
}

void ConfigurationReader::read_kind()
{
    if (step_ != Step::Settling)
        return;
    step_ = Step::ReadingKind;
    if (worker_.read_protection() != boot::StartResult::Started)
        fail(Failure::Device, compiler::kReadLocalFailure, {port(), last_error_.toStdString()});
}

void ConfigurationReader::operation_ended(const boot::OperationEnd& end)
{
    if (step_ == Step::Ended)
        return;
    // A failed worker operation ends the read, whatever step it was in.
    if (end.failed)
        return fail(Failure::Device, compiler::kReadNoAnswer, {port(), last_error_.toStdString()});
    switch (step_) {
    case Step::ReadingKind: return kind_read(end.kind_code);
    case Step::ReadingHead: return head_read();
    case Step::ReadingImage: return image_read();
    default: return;
    }
}

void ConfigurationReader::kind_read(std::int32_t kind_code)
{
    // The kind code is cast to unsigned first, so a negative code shows as its 32-bit pattern in
    // capital hex, for example -1 as FFFFFFFF.
    if (!boot::serial_device_kind_accepted(kind_code))
        return fail(Failure::Device, compiler::kReadOtherKind,
                    {port(), QString::number(static_cast<std::uint32_t>(kind_code), 16).toUpper().toStdString(),
                     QString::number(boot::kSerialDeviceKind, 16).toUpper().toStdString()});
    step_ = Step::ReadingHead;
    // Only the header's length is read first, since the image's full length is known only once the
    // header is parsed.
    read_section(compiler::kMstpHeadLength, kHeadFile);
}

void ConfigurationReader::read_section(std::size_t length, const char* file)
{
    const auto path = scratch_.filePath(QLatin1StringView(file)).toStdString();
    if (worker_.read_mem_prg(kConfigurationSection, static_cast<std::int32_t>(length), path)
        != boot::StartResult::Started)
        fail(Failure::Local, compiler::kReadLocalFailure, {port(), last_error_.toStdString()});
}

std::optional<std::string> ConfigurationReader::read_scratch(const char* name)
{
    auto bytes = read_whole_file(scratch_.filePath(QLatin1StringView(name)).toStdString());
    if (!bytes) {
        fail(Failure::Local, compiler::kReadLocalFailure, {port(), bytes.error()});
        return std::nullopt;
    }
    return std::move(*bytes);
}

void ConfigurationReader::no_image(const std::string& reason)
{
    fail(Failure::Content, compiler::kReadNoWholeImage, {port(), reason});
}

void ConfigurationReader::head_read()
{
    const auto head = read_scratch(kHeadFile);
    if (!head)
        return;
    const auto length = compiler::mstp_image_length(bytes_of(*head));
    if (!length)
        return no_image(length.error());
    // A length larger than the section is refused before any read, and the reason names both
    // numbers.
    if (*length > section_room())
        return no_image("its header claims " + std::to_string(*length) + " bytes, the configuration section holds "
                        + std::to_string(section_room()));
    step_ = Step::ReadingImage;
    read_section(*length, kImageFile);
}

void ConfigurationReader::image_read()
{
    const auto memory = read_scratch(kImageFile);
    if (!memory)
        return;
    // The read ran to the length in the header, and the image is cut where it says it ends, so
    // `read` carries exactly the image.
    const auto image = compiler::cut_mstp_image(bytes_of(*memory));
    if (!image)
        return no_image(image.error());
    // An update that was cut leaves the first part of an image and erased memory
    // after it: such an image is never handed on as a backup.
    if (const auto whole = compiler::check_device_image(*image); !whole)
        return no_image(whole.error());
    // step_ turns Ended before the signals, so later worker signals and stop() do nothing.
    step_ = Step::Ended;
    emit progress(100);
    emit read(QByteArray(reinterpret_cast<const char*>(image->data()), static_cast<qsizetype>(image->size())));
}

void ConfigurationReader::progress_changed(const boot::TransferProgress& progress)
{
    // Percent is reported only while the image itself is read, from the transfer's memory index
    // between its start and end.
    if (step_ == Step::ReadingImage)
        emit this->progress(boot::progress_percent(progress.indice_memoria, progress.indice_memoria_start,
                                                   progress.indice_memoria_end));
}

void ConfigurationReader::fail(Failure failure, int message, std::vector<std::string> arguments)
{
    step_ = Step::Ended;
    const ReadFailureReason reason{message, std::move(arguments)};
    // The reason is logged in its catalogue wording before it is emitted.
    qCWarning(lcSerial) << "reading the configuration image failed:"
                        << QString::fromStdString(catalogue_message(Catalogue(), reason.message, reason.arguments));
    emit failed(failure, reason);
}

std::string ConfigurationReader::port() const
{
    return Com_Port().toStdString();
}

} // namespace tessaril
