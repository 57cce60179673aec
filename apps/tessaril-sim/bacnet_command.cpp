// tessaril-sim bacnet: the converter on BACnet/IP, serving the objects of a
// compiled configuration.
//
//   tessaril-sim bacnet --ip 127.0.0.x --bin DIR [--port N] [--route NET:STATION]
//                       [--missing TYPE:INSTANCE]... [--unit TYPE:INSTANCE=UNIT]...
//                       [--name TYPE:INSTANCE=NAME]... [--silent] [--reject REASON]
//                       [--abort REASON] [--no-read-multiple] [--verbose]
//
// The objects, their names and units, the device instance and name come from
// DIR/bank3.bin as the converter reads them. The switches simulate faults: an
// object left out, a changed unit or name, a device that answers nothing, or
// rejects or aborts every confirmed request with the reason given.

#include "bacnet_server.h"
#include "sim_command.h"

#include "core/common/integer_text.h"
#include "virtual_bacnet/served_device.h"

#include <QCoreApplication>

#include <iostream>
#include <optional>
#include <string>

namespace tessaril::sim {
namespace {

// port starts at bacnet::kDefaultPort. route stays empty unless a valid --route is given. faults
// collects the simulation switches handed to VirtualBacnetDevice.
struct BacnetOptions {
    std::string ip;
    std::string bin;
    quint16 port = bacnet::kDefaultPort;
    std::optional<bacnet::Route> route;
    BacnetFaults faults;
    bool verbose = false;
};

// Accepts only an integer from 0 to largest. For example, "70000" with largest 65535 gives
// nothing, and so does any text parse_int32 refuses.
std::optional<std::uint32_t> number_in(std::string_view text, std::int64_t largest)
{
    const auto n = parse_int32(text);
    if (!n || *n < 0 || *n > largest)
        return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

// TYPE:INSTANCE
std::optional<bacnet::ObjectId> object_id(std::string_view text)
{
    // Split at the first colon. The type must be 0 to 1023 and the instance 0 to kMaxInstance;
    // "8:12" gives type 8, instance 12.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto type = number_in(text.substr(0, colon), 1023);
    const auto instance = number_in(text.substr(colon + 1), bacnet::kMaxInstance);
    if (!type || !instance)
        return std::nullopt;
    return bacnet::ObjectId{static_cast<std::uint16_t>(*type), *instance};
}

// TYPE:INSTANCE=VALUE, split at the "=".
std::optional<std::pair<bacnet::ObjectId, std::string>> object_and_value(std::string_view text)
{
    // Split at the first "=", so the value may itself contain "=": "8:1=a=b" gives object 8:1 with
    // value "a=b".
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const auto id = object_id(text.substr(0, equals));
    if (!id)
        return std::nullopt;
    return std::pair{*id, std::string(text.substr(equals + 1))};
}

// The network must be 1 to 65534 and the station 0 to 255: "5:12" is accepted, "0:12" is refused.
std::optional<bacnet::Route> route_of(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto network = number_in(text.substr(0, colon), 65534);
    const auto station = number_in(text.substr(colon + 1), 255);
    if (!network || *network == 0 || !station)
        return std::nullopt;
    return bacnet::Route{static_cast<std::uint16_t>(*network), {static_cast<std::uint8_t>(*station)}};
}

// Returns false for a name it does not know, which makes parse fail. --missing, --unit and --name
// add to lists on every use, while --reject and --abort keep only the last reason.
bool take_fault(BacnetFaults& f, std::string_view name, const std::string& value)
{
    if (name == "--missing") {
        const auto id = object_id(value);
        if (id)
            f.missing.push_back(*id);
        return id.has_value();
    }
    if (name == "--unit") {
        const auto change = object_and_value(value);
        // A unit must be a number from 0 to 65535; any other text refuses the whole option.
        const auto unit = change ? number_in(change->second, 0xFFFF) : std::nullopt;
        if (unit)
            f.changed_units.emplace_back(change->first, *unit);
        return unit.has_value();
    }
    if (name == "--name") {
        const auto change = object_and_value(value);
        if (change)
            f.changed_names.emplace_back(change->first, change->second);
        return change.has_value();
    }
    if (name == "--reject" || name == "--abort") {
        const auto reason = number_in(value, 255);
        if (reason)
            (name == "--reject" ? f.reject_reason : f.abort_reason) = static_cast<std::uint8_t>(*reason);
        return reason.has_value();
    }
    return false;
}

// Takes the option `name` with `value`; false when either is not one.
bool take(BacnetOptions& o, std::string_view name, const std::string& value)
{
    // --ip and --bin accept any text; parse refuses them only when they end up empty.
    if (name == "--ip") {
        o.ip = value;
    } else if (name == "--bin") {
        o.bin = value;
    } else if (name == "--port") {
        const auto port = number_in(value, 65535);
        if (!port || *port == 0)
            return false;
        o.port = static_cast<quint16>(*port);
    } else if (name == "--route") {
        // An invalid route also clears any route an earlier --route set.
        o.route = route_of(value);
        return o.route.has_value();
    } else {
        return take_fault(o.faults, name, value);
    }
    return true;
}

// The three flags take no value. Every other name consumes the next argument, even one that starts
// with "--". A refusal carries no message and becomes kUsage.
std::optional<BacnetOptions> parse(std::span<char* const> args)
{
    BacnetOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view name = args[i];
        if (name == "--verbose" || name == "--silent" || name == "--no-read-multiple") {
            (name == "--verbose" ? o.verbose : name == "--silent" ? o.faults.silent : o.faults.no_read_multiple) = true;
            continue;
        }
        if (i + 1 >= args.size() || !take(o, name, args[++i]))
            return std::nullopt;
    }
    if (o.ip.empty() || o.bin.empty())
        return std::nullopt;
    return o;
}

} // namespace

int run_bacnet(std::span<char* const> args)
{
    auto options = parse(args);
    if (!options)
        return kUsage;
    auto device = load_served_device(options->bin);
    if (!device) {
        std::cerr << "tessaril-sim bacnet: " << device.error() << '\n';
        return kInputError;
    }
    int argc = 1;
    char name[] = "tessaril-sim";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // instance and the object count are copied before the device is moved into the server.
    const auto instance = device->instance;
    const auto objects = device->objects.size();
    BacnetServer server(VirtualBacnetDevice(std::move(*device), std::move(options->faults), options->route),
                        options->verbose);
    QString error;
    // Failing to bind exits with kCannotServe before the event loop starts.
    if (!server.listen(QString::fromStdString(options->ip), options->port, error)) {
        std::cerr << "tessaril-sim bacnet: cannot listen on " << options->ip << ':' << options->port << ": "
                  << error.toStdString() << '\n';
        return kCannotServe;
    }
    std::cout << "bacnet device " << instance << " listening on " << options->ip << ':' << options->port << " with "
              << objects << " objects" << std::endl;
    // Serves until the process is ended; the event loop's return value is the exit status.
    return app.exec();
}

} // namespace tessaril::sim
