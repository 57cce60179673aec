// tessaril-cli device-check PROJECT_DIR ADDRESS[:PORT] [--json] [--timeout MS]:
// reads the converter's BACnet objects over BACnet/IP and compares them with the
// configuration. Progress goes to standard error, the report to standard output.
// An MS/TP converter is reached through the BACnet/IP router at ADDRESS.

#include "cli_command.h"
#include "interrupt_notifier.h"
#include "project_folder.h"

#include "core/bacnet/check_messages.h"
#include "core/bacnet/check_report_text.h"
#include "core/bacnet/device_comparison.h"
#include "core/bacnet/expected_device.h"
#include "core/common/dotted_quad.h"
#include "core/common/in_quotes.h"
#include "core/common/integer_text.h"
#include "core/shell/catalogue.h"
#include "io/bacnet/device_check_worker.h"

#include <QCoreApplication>

#include <iostream>
#include <optional>
#include <string>

namespace tessaril::cli {
namespace {

// Exit codes of this command.
constexpr int kAllMatch = 0;
constexpr int kSomethingDiffers = 1;
// Equal to kInputError, the code the other commands give for a project folder they cannot use.
constexpr int kCannotCheck = 3;

struct CheckOptions {
    std::string project;
    bacnet::Endpoint endpoint;
    bool port_given = false;
    bool json = false;
    // The reply time-out starts at the check's own default and only --timeout changes it.
    std::uint32_t timeout_ms = bacnet::CheckTiming{}.reply_timeout_ms;
};

// Texts come from the catalogue's defaults, not from any language file.
std::string message(int number)
{
    return std::string(Catalogue::default_text(number));
}

// ADDRESS or ADDRESS:PORT.
std::optional<std::string> set_address(CheckOptions& o, std::string_view text)
{
    // Everything before the first colon must be a dotted quad; with no colon the whole text is the
    // address and the port stays unset.
    const auto colon = text.find(':');
    const auto ip = parse_dotted_quad(text.substr(0, colon));
    if (!ip)
        return in_quotes(text.substr(0, colon)) + " is not an IPv4 address";
    o.endpoint.ip = *ip;
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto port = parse_int32(text.substr(colon + 1));
    if (!port || *port < 1 || *port > 65535)
        return "the port takes 1 to 65535";
    o.endpoint.port = static_cast<std::uint16_t>(*port);
    // Recorded so that target_of keeps this port instead of choosing one from the configuration.
    o.port_given = true;
    return std::nullopt;
}

std::expected<CheckOptions, std::string> parse_options(std::span<char* const> args)
{
    CheckOptions o;
    std::vector<std::string_view> places;
    // Options may come before, between or after the two positional arguments.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--timeout") {
            // The value is the next argument and ++i consumes it; a trailing --timeout has no
            // value and gets the same refusal as an out-of-range one.
            const auto ms = i + 1 < args.size() ? parse_int32(args[++i]) : std::nullopt;
            if (!ms || *ms < 1 || *ms > 60000)
                return std::unexpected(std::string("--timeout takes 1 to 60000 ms"));
            o.timeout_ms = static_cast<std::uint32_t>(*ms);
        } else if (arg.starts_with("--")) {
            return std::unexpected("unknown option \"" + std::string(arg) + "\"");
        } else {
            places.push_back(arg);
        }
    }
    // Order matters: the first positional argument is the folder, the second the address.
    if (places.size() != 2)
        return std::unexpected(std::string("give PROJECT_DIR and ADDRESS[:PORT]"));
    o.project = places[0];
    if (const auto error = set_address(o, places[1]))
        return std::unexpected(*error);
    return o;
}

void print_progress(const bacnet::CheckProgress& p)
{
    switch (p.step) {
    case bacnet::CheckStep::FindingDevice:
        std::cerr << message(bacnet::kMsgFindingDevice) << ' ' << p.done << '/' << p.total << '\n';
        break;
    case bacnet::CheckStep::ReadingObjectList:
        // The object list gets one line, when its size is unknown (0) or once it is complete, not
        // one line per step.
        if (p.total == 0 || p.done == p.total) {
            std::cerr << message(bacnet::kMsgReadingObjectList);
            if (p.total)
                std::cerr << ' ' << p.total;
            std::cerr << '\n';
        }
        break;
    case bacnet::CheckStep::ReadingObjects:
        std::cerr << message(bacnet::kMsgReadingObjects) << ' ' << p.done << '/' << p.total << '\n';
        break;
    }
}

// Runs the check to its end, Ctrl-C stopping it.
bacnet::CheckOutcome run_worker(const bacnet::CheckTarget& target, const bacnet::CheckTiming& timing)
{
    // QCoreApplication keeps a reference to argc, so argc and argv are declared before the
    // application and outlive it.
    int argc = 1;
    char name[] = "tessaril-cli";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    DeviceCheckWorker worker;
    bacnet::CheckOutcome outcome;
    QObject::connect(&worker, &DeviceCheckWorker::progress, &app, print_progress);
    // The only path that fills `outcome` and ends the event loop; `outcome` stays
    // default-constructed until then.
    QObject::connect(&worker, &DeviceCheckWorker::finished, &app, [&](const bacnet::CheckOutcome& o) {
        outcome = o;
        app.quit();
    });
    InterruptNotifier interrupt;
    // Ctrl-C only asks the worker to stop; the loop keeps running until the worker reports through
    // finished.
    QObject::connect(&interrupt, &InterruptNotifier::interrupted, &app, [&worker] { worker.stop(); });
    // A check that cannot start is returned as a SendFailed failure without ever entering the
    // event loop.
    if (!worker.start(target, timing))
        return {bacnet::CheckFailure{bacnet::CheckFailureKind::SendFailed, 0, 0, "the check could not start"}, {}, 0};
    app.exec();
    return outcome;
}

bacnet::CheckTarget target_of(const bacnet::ExpectedDevice& device, CheckOptions& o)
{
    // Without a port on the command line, an MS/TP converter is reached at the router's default
    // BACnet/IP port and an IP converter at its configured port.
    if (!o.port_given)
        o.endpoint.port = device.mstp ? bacnet::kDefaultPort : device.port;
    // For MS/TP the route's network number and the first byte of its address are printed, so the
    // user sees which router leg is used.
    if (device.mstp)
        std::cerr << message(bacnet::kMsgMstpRouter) << device.route->network << " / "
                  << static_cast<int>(device.route->address.front()) << '\n';
    return {o.endpoint, device.instance, device.route};
}

} // namespace

int run_device_check(std::span<char* const> args)
{
    auto options = parse_options(args);
    // Argument errors return kUsage, which lets the command table's runner print this command's
    // usage after the message.
    if (!options) {
        std::cerr << "tessaril-cli device-check: " << options.error() << '\n';
        return kUsage;
    }
    if (const auto problem = project_folder_problem(options->project)) {
        std::cerr << "tessaril-cli: " << *problem << '\n';
        return kCannotCheck;
    }
    const auto device = bacnet::expected_device(options->project);
    if (!device) {
        std::cerr << "tessaril-cli device-check: " << message(bacnet::kMsgCannotCheckConfiguration) << device.error()
                  << '\n';
        return kCannotCheck;
    }
    const auto target = target_of(*device, *options);
    std::cerr << message(bacnet::kMsgDevice) << device->instance << " " << dotted_quad_text(target.endpoint.ip)
              << ':' << target.endpoint.port << '\n';
    // Only the reply time-out is taken from the options; the number of attempts stays at the
    // check's default.
    const auto outcome = run_worker(target, {options->timeout_ms, bacnet::CheckTiming{}.attempts});
    if (outcome.failure) {
        const auto why = bacnet::failure_message(*outcome.failure);
        // The failure is turned into a catalogue text plus a detail string, and the check ends
        // without any report.
        std::cerr << "tessaril-cli device-check: " << message(why.message) << why.detail << '\n';
        return kCannotCheck;
    }
    const auto report = bacnet::compare_device(*device, outcome.reading);
    // The JSON report also carries the request count; the table gets the message lookup to name
    // its rows.
    std::cout << (options->json ? bacnet::report_json(report, outcome.requests)
                                : bacnet::report_table(report, message));
    std::cout.flush();
    // The report is printed either way; only the exit code tells a match from a difference.
    return report.all_match() ? kAllMatch : kSomethingDiffers;
}

} // namespace tessaril::cli
