/*
 * Implements the boot-loader worker. Each operation method checks its inputs on the owner's
 * thread, then hands a BootTransfer to the BootRunner living on thread_ through a queued call.
 * busy_ is set when a transfer is handed over and cleared only when the runner's finished signal
 * comes back through operation_finished, so one transfer runs at a time. The runner's connection,
 * progress, failure and end signals are all queued back here. They are recorded in connection_,
 * progress_ and Protection_ before being emitted again, so the getters agree with what listeners
 * were told.
 */
#include "io/serial_updater/tarm_ser.h"

#include "core/common/safe_file.h"
#include "core/serial_updater/boot_memory_map.h"
#include "io/common/io_log.h"
#include "io/common/qt_text.h"
#include "io/serial_updater/boot_runner.h"

#include <QFileInfo>

namespace tessaril {

using boot::BootTransfer;
using boot::MemoryType;
using boot::StartResult;

namespace {

// "writing program memory section 0": names an operation before it starts.
QString section_step(const char* verb, MemoryType memory, std::uint8_t section)
{
    // Example: ("reading", MemoryType::External, 2) gives "reading external memory section 2".
    return QStringLiteral("%1 %2 section %3")
        .arg(QLatin1StringView(verb),
             memory == MemoryType::Program ? QStringLiteral("program memory") : QStringLiteral("external memory"))
        .arg(section);
}

// Why `file` could not be created, or nothing when its folder can take it. The
// file itself is written only once the read has succeeded.
std::optional<QString> cannot_create(const std::filesystem::path& file)
{
    // A bare name such as "dump.bin" has no parent path, so the current folder is the one checked.
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const QFileInfo info(to_qstring(folder));
    // The checks run in order (exists, is a folder, can be written), and the first that fails
    // gives the reason.
    if (!info.exists())
        return QStringLiteral("cannot create %1: the folder %2 does not exist")
            .arg(to_qstring(file), info.filePath());
    if (!info.isDir())
        return QStringLiteral("cannot create %1: %2 is not a folder").arg(to_qstring(file), info.filePath());
    if (!info.isWritable())
        return QStringLiteral("cannot create %1: the folder %2 cannot be written")
            .arg(to_qstring(file), info.filePath());
    return std::nullopt;
}

} // namespace

// The runner is made without a parent so it can be moved to thread_. It is deleted through
// deleteLater when the thread finishes, or directly by the destructor when the thread never ran.
Tarm_SER::Tarm_SER(QString Com_Port, QObject* parent)
    : QObject(parent), Com_Port_(std::move(Com_Port)), runner_(new BootRunner(Com_Port_))
{
    thread_.setObjectName(QStringLiteral("Tarm_SER"));
    runner_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, runner_, &QObject::deleteLater);
    // Queued connections deliver the runner's signals on this object's thread, in the order the
    // runner emitted them.
    connect(runner_, &BootRunner::connection_changed, this, &Tarm_SER::connection_reported,
            Qt::QueuedConnection);
    connect(runner_, &BootRunner::progress, this,
            [this](const boot::TransferProgress& progress) {
                // progress_ is stored before the emit so slots calling progress() already see the
                // new value.
                progress_ = progress;
                emit progress_changed(progress);
            },
            Qt::QueuedConnection);
    connect(runner_, &BootRunner::failed, this, &Tarm_SER::failed, Qt::QueuedConnection);
    connect(runner_, &BootRunner::finished, this, &Tarm_SER::operation_finished, Qt::QueuedConnection);
}

Tarm_SER::~Tarm_SER()
{
    // A thread that never started has no loop to carry out the deleteLater, so the runner is
    // deleted here instead.
    if (!thread_.isRunning()) {
        delete runner_;
        return;
    }
    // The runner never blocks, so the thread ends as soon as its loop sees the request.
    thread_.quit();
    // Once the thread has finished, the finished connection made in the constructor deletes the
    // runner.
    thread_.wait();
}

void Tarm_SER::start_worker()
{
    // A second call does nothing, so the port is opened once.
    if (thread_.isRunning())
        return;
    thread_.start();
    // Queued so that open_port runs on thread_, where the runner now lives.
    QMetaObject::invokeMethod(runner_, &BootRunner::open_port, Qt::QueuedConnection);
}

StartResult Tarm_SER::read_protection()
{
    return begin(BootTransfer::kind_read(), std::nullopt);
}

StartResult Tarm_SER::read_mem_prg(std::uint8_t section, std::int32_t Dim, const std::filesystem::path& filename)
{
    return begin_read(MemoryType::Program, section, Dim, filename);
}

StartResult Tarm_SER::write_mem_prg(std::uint8_t section, std::int32_t& Dim, const std::filesystem::path& filename)
{
    return begin_write(MemoryType::Program, section, Dim, filename);
}

StartResult Tarm_SER::read_mem_ext(std::uint8_t section, std::int32_t Dim, const std::filesystem::path& filename)
{
    return begin_read(MemoryType::External, section, Dim, filename);
}

StartResult Tarm_SER::write_mem_ext(std::uint8_t section, std::int32_t& Dim, const std::filesystem::path& filename)
{
    return begin_write(MemoryType::External, section, Dim, filename);
}

StartResult Tarm_SER::del_mem_ext()
{
    return begin(BootTransfer::erase(), std::nullopt);
}

StartResult Tarm_SER::reset_scheda()
{
    // The request is only noted: the device restarts by hand.
    if (busy_)
        return refuse(StartResult::Busy, QStringLiteral("requesting a reset"),
                      QStringLiteral("another operation is still running"));
    // Nothing is queued and busy_ is left alone, so no `ended` signal follows this Started.
    return StartResult::Started;
}

void Tarm_SER::blocca_operazioni()
{
    // The stop is queued only while a transfer runs; the runner's finished signal then clears
    // busy_.
    if (busy_)
        QMetaObject::invokeMethod(runner_, &BootRunner::stop, Qt::QueuedConnection);
}

StartResult Tarm_SER::begin_read(MemoryType memory, std::uint8_t section, std::int32_t Dim,
                                 const std::filesystem::path& filename)
{
    const auto step = section_step("reading", memory, section);
    // A negative Dim is clamped to 0 before the unsigned cast, so it cannot wrap to a huge length.
    const auto range = boot::read_range(memory, section, static_cast<std::uint32_t>(std::max(Dim, 0)));
    // No range means the section number is not in the memory map for that memory.
    if (!range)
        return refuse(StartResult::DoesNotFit, step, QStringLiteral("there is no such section"));
    // The folder is checked before any block is read, so a long read is not spent on a file that
    // cannot be created.
    if (const auto why = cannot_create(filename))
        return refuse(StartResult::FileError, step, *why);
    return begin(BootTransfer::read(memory, range->start, range->end), filename);
}

StartResult Tarm_SER::begin_write(MemoryType memory, std::uint8_t section, std::int32_t& Dim,
                                  const std::filesystem::path& filename)
{
    const auto step = section_step("writing", memory, section);
    // Busy is tested before the file is loaded, so a busy worker neither reads the file nor
    // changes Dim.
    if (busy_)
        return refuse(StartResult::Busy, step, QStringLiteral("another operation is still running"));
    auto data = read_whole_file(filename);
    if (!data)
        return refuse(StartResult::FileError, step, QString::fromStdString(data.error()));
    // Dim reports the file size to the caller even when the write is then refused as empty or too
    // large.
    Dim = static_cast<std::int32_t>(data->size());
    // An empty file would otherwise write one block of zeros over the section's start.
    if (data->empty())
        return refuse(StartResult::EmptyFile, step, to_qstring(filename) + QStringLiteral(": the file is empty"));
    const auto range = boot::write_range(memory, section, data->size());
    if (!range)
        return refuse(StartResult::DoesNotFit, step,
                      to_qstring(filename) + QStringLiteral(": ") + QString::fromStdString(range.error()));
    // The data moves into the transfer, and read_into stays empty because a write produces no
    // file.
    return begin(BootTransfer::write(memory, range->start, range->end, std::move(*data)), std::nullopt);
}

StartResult Tarm_SER::begin(BootTransfer transfer, std::optional<std::filesystem::path> read_into)
{
    // Every operation passes through this single busy check before anything is queued.
    if (busy_)
        return refuse(StartResult::Busy, QString::fromStdString(transfer.step_name()),
                      QStringLiteral("another operation is still running"));
    // busy_ is set on the owner's thread, so idle() is false from the moment Started is returned
    // until operation_finished runs.
    busy_ = true;
    // Resetting to -1 keeps protection() from showing the previous read's code while a new one
    // runs.
    if (transfer.operation() == boot::Operation::KindRead)
        Protection_ = -1;
    // progress_ is seeded from the transfer, so progress() is valid before the runner's first
    // report.
    progress_ = transfer.progress();
    // The functor captures the runner pointer rather than this, and owns the transfer and path by
    // move. invokeMethod runs it on runner_'s thread.
    QMetaObject::invokeMethod(
        runner_,
        [runner = runner_, transfer = std::move(transfer), read_into = std::move(read_into)]() mutable {
            runner->run(std::move(transfer), std::move(read_into));
        },
        Qt::QueuedConnection);
    return StartResult::Started;
}

StartResult Tarm_SER::refuse(StartResult result, const QString& step, const QString& reason)
{
    // A refusal is logged and emitted but leaves busy_ and progress_ untouched.
    qCWarning(lcSerial) << step << "not started:" << reason;
    emit failed(step, reason);
    return result;
}

void Tarm_SER::connection_reported(boot::ConnectionState state, const QString& reason)
{
    connection_ = state;
    emit connection_changed(state, reason);
}

void Tarm_SER::operation_finished(const boot::OperationEnd& end)
{
    // busy_ is cleared before `ended` is emitted, so a slot connected to it can start the next
    // operation at once.
    busy_ = false;
    // Only the end of a kind-code read updates Protection_; other operations leave the last code
    // in place.
    if (end.operation == boot::Operation::KindRead)
        Protection_ = end.kind_code;
    emit ended(end);
}

} // namespace tessaril
