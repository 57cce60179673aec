// tessaril-cli scan --ip ADDRESS [options]: the wired scan through a converter,
// with the options of the Scan & Decode window; prints the progress lines, the
// number of slaves and what was read, and can save the result as M_Bus.xml.

#include "cli_command.h"
#include "interrupt_notifier.h"

#include "core/common/dotted_quad.h"
#include "core/common/integer_text.h"
#include "core/common/safe_file.h"
#include "core/common/xml_file.h"
#include "core/scan/save_conf_xml.h"
#include "core/scan/scan_messages.h"
#include "core/scan/scan_options.h"
#include "core/scan/scan_progress_text.h"
#include "core/scan/scan_tree_text.h"
#include "core/scan/wired_scan_engine.h"
#include "core/shell/catalogue.h"
#include "io/scan/mbus_scan_decode.h"

#include <QCoreApplication>

#include <algorithm>
#include <expected>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace tessaril::cli {
namespace {

// Settings filled by the option handlers: settings goes to Start_Scan as a whole, while port and
// local_port go to the worker directly. have_ip exists because parse_options refuses a command
// line without --ip. Whether save is set decides two things: whether --append and --check-bcd are
// allowed, and whether run_scan saves after printing.
struct ScanOptions {
    ScanSettings settings;
    bool have_ip = false;
    quint16 port = kGatewayPort;
    quint16 local_port = 0;
    std::optional<std::string> save;
    bool append = false;
    bool check_bcd = false;
};

// An option's handler: takes the value (empty for a flag) and returns an error text
// when it refuses it.
using OptionHandler = std::optional<std::string> (*)(ScanOptions&, const std::string&);

// Nothing: the handler gets an empty string. Value: the next argument must exist and not start
// with "--". OptionalValue: the next argument is taken only when it does not start with "--";
// otherwise the handler gets an empty string.
enum class Takes { Nothing, Value, OptionalValue };

struct OptionRow {
    std::string_view name;
    Takes takes;
    OptionHandler handle;
};

// The index in this array becomes Parity, so the order is the meaning: "none" is 0, "even" is 1,
// "odd" is 2.
constexpr std::string_view kParities[] = {"none", "even", "odd"};
// The exit of --save when the scan found no meter: there is nothing to save.
constexpr int kNothingFound = 1;

// Copies the catalogue's default text for a message number, so refusals and notices use the same
// wording as the catalogue.
std::string message(int number)
{
    return std::string(Catalogue::default_text(number));
}

// The text is stored exactly as typed once parse_dotted_quad accepts it. have_ip lets
// parse_options tell whether --ip was given at all.
std::optional<std::string> set_ip(ScanOptions& o, const std::string& value)
{
    if (!parse_dotted_quad(value))
        return "\"" + value + "\" is not an IPv4 address";
    o.settings.IP_Address = value;
    o.have_ip = true;
    return std::nullopt;
}

// Only the exact lower-case words are accepted; "Primary" is refused.
std::optional<std::string> set_by(ScanOptions& o, const std::string& value)
{
    if (value != "primary" && value != "secondary")
        return "--by takes primary or secondary";
    o.settings.ScanType = value == "primary" ? TScanType::saPrimaryAddress
                                             : TScanType::saSecondaryAddress;
    return std::nullopt;
}

// The value must be an integer found in kScanBaudRates. The refusal text lists the rates by hand,
// so it has to change together with that table.
std::optional<std::string> set_baud(ScanOptions& o, const std::string& value)
{
    const auto baud = parse_int32(value);
    if (!baud || std::ranges::find(kScanBaudRates, *baud) == kScanBaudRates.end())
        return "--baud takes 300, 600, 1200, 2400, 4800, 9600, 19200 or 38400";
    o.settings.Baudrate = *baud;
    return std::nullopt;
}

// Case-sensitive lookup. For example, "odd" is found at index 2, so Parity becomes 2.
std::optional<std::string> set_parity(ScanOptions& o, const std::string& value)
{
    const auto found = std::find(std::begin(kParities), std::end(kParities), value);
    if (found == std::end(kParities))
        return "--parity takes none, even or odd";
    o.settings.Parity = static_cast<std::int32_t>(found - std::begin(kParities));
    return std::nullopt;
}

// As an OptionalValue option, --app-reset followed by another option arrives here with an empty
// value. Whatever Reset_Sub_Code returns for that value decides between a refusal and turning the
// reset on with that byte.
std::optional<std::string> set_app_reset(ScanOptions& o, const std::string& value)
{
    const auto sub_code = Reset_Sub_Code(value);
    if (!sub_code)
        return message(kMsgResetSubCode);
    o.settings.App_Reset = true;
    o.settings.App_Reset_Byte = *sub_code;
    return std::nullopt;
}

// Any int32 is accepted, including zero and negatives; no range is checked here.
std::optional<std::string> set_cut_after(ScanOptions& o, const std::string& value)
{
    const auto count = parse_int32(value);
    if (!count)
        return "--cut-after takes an integer";
    o.settings.Cut_After = *count;
    return std::nullopt;
}

// The comparison is made on an upper-cased copy, so "0x7x" becomes "0X7X" and stores 1, while
// "0x5X" stores 0.
std::optional<std::string> set_fix_c_field(ScanOptions& o, const std::string& value)
{
    std::string upper = value;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    if (upper != "0X5X" && upper != "0X7X")
        return "--fix-c-field takes 0x5X or 0x7X";
    o.settings.Fix_C_Field = true;
    o.settings.Fix_C_Field_Value = upper == "0X7X" ? 1 : 0;
    return std::nullopt;
}

// Templated on the member pointer, so one function serves both --port and --local-port. From the
// command line the range is 1 to 65535, even though local_port defaults to 0.
template <quint16 ScanOptions::*Port>
std::optional<std::string> set_port(ScanOptions& o, const std::string& value)
{
    const auto port = parse_int32(value);
    if (!port || *port < 1 || *port > 65535)
        return "--port and --local-port take a UDP port 1 to 65535";
    o.*Port = static_cast<quint16>(*port);
    return std::nullopt;
}

// Sets the ScanSettings flag chosen by the member pointer. The value is ignored because these rows
// take Takes::Nothing.
template <bool ScanSettings::*Flag>
std::optional<std::string> set_scan_flag(ScanOptions& o, const std::string&)
{
    o.settings.*Flag = true;
    return std::nullopt;
}

// The same for flags that live in ScanOptions itself rather than in the scan settings.
template <bool ScanOptions::*Flag>
std::optional<std::string> set_save_flag(ScanOptions& o, const std::string&)
{
    o.*Flag = true;
    return std::nullopt;
}

// Any name is accepted here. save_problem checks the file before the scan starts.
std::optional<std::string> set_save(ScanOptions& o, const std::string& value)
{
    o.save = value;
    return std::nullopt;
}

// Looked up by exact name. A repeated option runs its handler again, so the later value wins.
const OptionRow kOptions[] = {
    {"--ip", Takes::Value, set_ip},
    {"--by", Takes::Value, set_by},
    {"--baud", Takes::Value, set_baud},
    {"--parity", Takes::Value, set_parity},
    {"--app-reset", Takes::OptionalValue, set_app_reset},
    {"--snd-nke", Takes::Nothing, set_scan_flag<&ScanSettings::SND_NKE>},
    {"--cut-after", Takes::Value, set_cut_after},
    {"--fix-c-field", Takes::Value, set_fix_c_field},
    {"--remote", Takes::Nothing, set_scan_flag<&ScanSettings::Remote>},
    {"--port", Takes::Value, set_port<&ScanOptions::port>},
    {"--local-port", Takes::Value, set_port<&ScanOptions::local_port>},
    {"--save", Takes::Value, set_save},
    {"--append", Takes::Nothing, set_save_flag<&ScanOptions::append>},
    {"--check-bcd", Takes::Nothing, set_save_flag<&ScanOptions::check_bcd>},
};

// For example, "--app-reset --snd-nke" gives --app-reset an empty value because the next argument
// starts with "--". For the same reason, a value beginning with "--" can never be passed. A single
// dash such as "-5" is still taken as a value. The cross-option rules are checked only after every
// argument has been handled.
std::expected<ScanOptions, std::string> parse_options(std::span<char* const> args)
{
    ScanOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view name = args[i];
        const auto row = std::find_if(std::begin(kOptions), std::end(kOptions),
                                      [name](const OptionRow& r) { return r.name == name; });
        if (row == std::end(kOptions))
            return std::unexpected("unknown option \"" + std::string(name) + "\"");
        std::string value;
        // Looks ahead without consuming; i is advanced only when the value is actually taken
        // below.
        const bool next_is_value =
            i + 1 < args.size() && std::string_view(args[i + 1]).substr(0, 2) != "--";
        if (row->takes == Takes::Value && !next_is_value)
            return std::unexpected(std::string(name) + " needs a value");
        if (row->takes != Takes::Nothing && next_is_value)
            value = args[++i];
        if (const auto error = row->handle(o, value))
            return std::unexpected(*error);
    }
    if (!o.have_ip)
        return std::unexpected(std::string("--ip is required"));
    if (!o.save && (o.append || o.check_bcd))
        return std::unexpected(std::string("--append and --check-bcd go with --save"));
    return o;
}

// Slot for Update_Slave_List. When Progress_Line yields no text, nothing is printed, but the flush
// still runs so progress appears during a long scan even when output goes to a pipe.
void print_notice(NoticeKind kind, quint32 number, bool found, ScanKind scan_kind)
{
    const auto line = Progress_Line({kind, number, found, scan_kind},
                                    message(kMsgSecondaryStart),
                                    message(kMsgSecondaryFinish));
    if (line)
        std::cout << *line << '\n';
    std::cout.flush();
}

// The slaves and variables as the result tree shows them, then their number.
void print_slaves(const WiredSlaveList& slaves)
{
    // Each slave's line is followed by its variables, indented by two spaces.
    for (const auto& s : slaves) {
        std::cout << Slave_Text(s) << '\n';
        for (const auto& v : s.List_Var)
            std::cout << "  " << Variable_Text(v) << '\n';
    }
    std::cout << "Number of Slaves: " << slaves.size() << '\n';
}

// Saves the result; a scan that found no meter has nothing to save, which the
// exit says instead of a success without a file.
int save(const ScanOptions& o, const WiredSlaveList& slaves)
{
    // An empty result returns kNothingFound before any file is touched.
    if (slaves.empty()) {
        std::cerr << "tessaril-cli scan: no slaves found, nothing saved\n";
        return kNothingFound;
    }
    const std::filesystem::path file = *o.save;
    // The existing file is appended to only when --append was given and the file exists; otherwise
    // Save_Options_Of gets false and a new file is written.
    const TSaveConfXML record = Save_Options_Of(o.settings, o.append && name_exists(file), file);
    const auto saved = Save_XML_Conf_Wired(slaves, record, o.check_bcd);
    if (!saved) {
        std::cerr << "tessaril-cli scan: " << saved.error() << '\n';
        return kInputError;
    }
    // A save can succeed with written false; no success line is printed then.
    if (saved->written)
        std::cout << "Configuration saved to " << *o.save << '\n';
    // Each count follows its catalogue text on the same line and is shown only when non-zero.
    if (saved->meters_skipped > 0)
        std::cout << message(kMsgMetersSkipped) << saved->meters_skipped << '\n';
    if (saved->records_renamed > 0)
        std::cout << message(kMsgRecordsRenamed) << saved->records_renamed << '\n';
    return kSuccess;
}

// Why the result cannot be saved to `file`, found before a long scan is spent on
// it: a name that is not a regular file (a folder, a FIFO, a device), or, when
// appending, a file that is not a configuration to append to. Nothing when the
// file is absent (the result then makes a new file).
std::optional<std::string> save_problem(const std::filesystem::path& file, bool append)
{
    // The target-kind check comes first, so a folder or device is refused even without --append.
    if (auto problem = Save_Target_Problem(file))
        return problem;
    // Without --append the existing content does not matter, and an absent file will simply be
    // created.
    if (!append || !name_exists(file))
        return std::nullopt;
    // The file is parsed and the document thrown away; the point is to refuse an unreadable or
    // malformed configuration before a long scan.
    pugi::xml_document doc;
    const auto loaded = load_xml_file(doc, file);
    return loaded ? std::nullopt : std::optional<std::string>(loaded.error());
}

// Runs the scan to its end, Ctrl-C aborting it so that the converter leaves
// analyzer mode. The error, when there is one, says why the scan did not run or
// did not end normally.
std::expected<WiredSlaveList, std::string> run_worker(const ScanOptions& o)
{
    // QCoreApplication keeps a reference to argc, so argc and argv must stay alive as long as app,
    // which they do in this scope.
    int argc = 1;
    char name[] = "tessaril-cli";
    char* argv[] = {name, nullptr};
    // The event loop is needed so the worker's signals reach the slots below.
    QCoreApplication app(argc, argv);
    TMBusScanDecode worker;
    worker.Set_Converter_Port(o.port);
    worker.Set_Local_Port(o.local_port);
    QString failure;
    QObject::connect(&worker, &TMBusScanDecode::Update_Slave_List, &app, print_notice);
    // failure records the last reason given. It may be set even when the scan reaches Scan_Ended.
    QObject::connect(&worker, &TMBusScanDecode::Scan_Failed, &app,
                     [&failure](const QString& reason) { failure = reason; });
    // Scan_Ended is what makes app.exec() return.
    QObject::connect(&worker, &TMBusScanDecode::Scan_Ended, &app, [&app] { app.quit(); });
    // The first Ctrl-C calls Abort_Scan instead of killing the program. The notifier then restores
    // the default handler, so a second Ctrl-C ends the program at once.
    InterruptNotifier interrupt;
    QObject::connect(&interrupt, &InterruptNotifier::interrupted, &app, [&worker] {
        std::cerr << "tessaril-cli scan: aborting, switching analyzer mode off\n";
        worker.Abort_Scan();
    });
    // A refused start returns before the event loop runs.
    if (const auto started = worker.Start_Scan(o.settings); !started)
        return std::unexpected(started.error().reason.toStdString());
    app.exec();
    // NoAnalyzer and SendFailed fail the command. Any other result returns the slaves read so far,
    // and a recorded failure is only printed as a warning.
    if (worker.Result() == ScanResult::NoAnalyzer)
        return std::unexpected(message(kMsgNoAnalyzer));
    if (worker.Result() == ScanResult::SendFailed)
        return std::unexpected(failure.toStdString());
    if (!failure.isEmpty())
        std::cerr << "tessaril-cli scan: " << failure.toStdString() << '\n';
    return worker.Slaves();
}

} // namespace

// Exit codes follow the stages: kUsage for a bad command line, kInputError for an unusable save
// target found before scanning, kDeviceError when the scan fails, and then the result of save.
int run_scan(std::span<char* const> args)
{
    const auto options = parse_options(args);
    if (!options) {
        std::cerr << "tessaril-cli scan: " << options.error() << '\n';
        return kUsage;
    }
    // The save target is checked before the scan, so a bad file name does not cost a whole scan.
    if (const auto problem = options->save ? save_problem(*options->save, options->append) : std::nullopt) {
        std::cerr << "tessaril-cli scan: " << *problem << '\n';
        return kInputError;
    }
    const auto slaves = run_worker(*options);
    if (!slaves) {
        std::cerr << "tessaril-cli scan: " << slaves.error() << '\n';
        return kDeviceError;
    }
    print_slaves(*slaves);
    // The slave list is flushed before save writes its own lines, so the output stays in order.
    std::cout.flush();
    return options->save ? save(*options, *slaves) : kSuccess;
}

} // namespace tessaril::cli
