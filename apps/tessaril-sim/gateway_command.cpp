// tessaril-sim gateway: the converter's UDP gateway with a line of virtual meters.

#include "gateway_server.h"
#include "sim_command.h"

#include "core/common/integer_text.h"
#include "io/scan/meter_file.h"

#include <QCoreApplication>

#include <iostream>
#include <optional>
#include <string>

namespace tessaril::sim {
namespace {

constexpr quint16 kDefaultPort = 10000;

struct GatewayOptions {
    std::string ip;
    std::string meters;
    quint16 port = kDefaultPort;
    bool verbose = false;
};

std::optional<GatewayOptions> parse(std::span<char* const> args)
{
    GatewayOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view name = args[i];
        if (name == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (i + 1 >= args.size())
            return std::nullopt;
        const std::string value = args[++i];
        if (name == "--ip") {
            o.ip = value;
        } else if (name == "--meters") {
            o.meters = value;
        } else if (name == "--port") {
            const auto port = parse_int32(value);
            if (!port || *port < 1 || *port > 65535)
                return std::nullopt;
            o.port = static_cast<quint16>(*port);
        } else {
            return std::nullopt;
        }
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
                         options->verbose);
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
