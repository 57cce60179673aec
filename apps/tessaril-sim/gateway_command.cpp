// tessaril-sim gateway: the converter's UDP gateway with a line of virtual meters.
//
//   tessaril-sim gateway --ip 127.0.0.x --meters FILE [--port N] [--line-time]
//                        [--time-scale F] [--verbose]
//
// With --line-time the meters' replies take as long as they would on the line;
// --time-scale F makes that time F times as long (a test's scan worker running at
// the same scale stays in step). Each change of analyzer mode prints a line,
// "analyzer mode on" or "analyzer mode off".

#include "gateway_server.h"
#include "sim_command.h"

#include "core/common/integer_text.h"
#include "virtual_line/meter_file.h"

#include <QCoreApplication>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>

namespace tessaril::sim {
namespace {

constexpr quint16 kDefaultPort = 10000;
constexpr double kLargestTimeScale = 1000.0;

struct GatewayOptions {
    std::string ip;
    std::string meters;
    quint16 port = kDefaultPort;
    GatewayPacing pacing;
};

std::optional<double> time_scale(std::string_view text)
{
    double scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || !(scale > 0) ||
        scale > kLargestTimeScale)
        return std::nullopt;
    return scale;
}

// Takes the option `name` with `value`; false when either is not one.
bool take(GatewayOptions& o, std::string_view name, const std::string& value)
{
    if (name == "--ip") {
        o.ip = value;
    } else if (name == "--meters") {
        o.meters = value;
    } else if (name == "--port") {
        const auto port = parse_int32(value);
        if (!port || *port < 1 || *port > 65535)
            return false;
        o.port = static_cast<quint16>(*port);
    } else if (name == "--time-scale") {
        const auto scale = time_scale(value);
        if (!scale)
            return false;
        o.pacing.time_scale = *scale;
    } else {
        return false;
    }
    return true;
}

std::optional<GatewayOptions> parse(std::span<char* const> args)
{
    GatewayOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view name = args[i];
        if (name == "--verbose" || name == "--line-time") {
            (name == "--verbose" ? o.pacing.verbose : o.pacing.line_time) = true;
            continue;
        }
        if (i + 1 >= args.size() || !take(o, name, args[++i]))
            return std::nullopt;
    }
    if (o.ip.empty() || o.meters.empty())
        return std::nullopt;
    return o;
}

} // namespace

int run_gateway(std::span<char* const> args)
{
    const auto options = parse(args);
    if (!options)
        return kUsage;
    auto line = load_meter_file(options->meters);
    if (!line) {
        std::cerr << "tessaril-sim gateway: " << line.error() << '\n';
        return kInputError;
    }
    int argc = 1;
    char name[] = "tessaril-sim";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const auto meter_count = line->meters.size();
    GatewayServer server(VirtualConverter(std::move(line->meters), line->collisions),
                         options->pacing);
    QString error;
    if (!server.listen(QString::fromStdString(options->ip), options->port, error)) {
        std::cerr << "tessaril-sim gateway: cannot listen on " << options->ip << ':'
                  << options->port << ": " << error.toStdString() << '\n';
        return kCannotServe;
    }
    std::cout << "gateway listening on " << options->ip << ':' << options->port << " with "
              << meter_count << " meters" << std::endl;
    return app.exec();
}

} // namespace tessaril::sim
