#include "core/comm_settings/comm_settings_check.h"

#include "core/comm_settings/comm_settings_messages.h"
#include "core/common/dotted_quad.h"
#include "core/common/integer_text.h"
#include "core/common/published_text.h"

#include <cstdint>
#include <span>

namespace tessaril {
namespace {

enum class Rule {
    Octet,  // an integer 0 to 255
    Range,  // an integer min to max
    Port,   // 0 to 65535, but not the converter's own ports 10000 and 10001
};

struct Check {
    const char* element;
    std::string CommSettings::*field;
    int message;
    Rule rule = Rule::Octet;
    std::int32_t min = 0;
    std::int32_t max = 0;
    bool CommSettings::*only_when = nullptr; // checked only while this flag is set
};

using S = CommSettings;

constexpr Check kIpChecks[] = {
    {"BACnet_IP1", &S::BACnet_IP1, 206},
    {"BACnet_IP2", &S::BACnet_IP2, 207},
    {"BACnet_IP3", &S::BACnet_IP3, 208},
    {"BACnet_IP4", &S::BACnet_IP4, 209},
    {"BACnet_SM1", &S::BACnet_SM1, 210},
    {"BACnet_SM2", &S::BACnet_SM2, 211},
    {"BACnet_SM3", &S::BACnet_SM3, 212},
    {"BACnet_SM4", &S::BACnet_SM4, 213},
    {"BACnet_GAT1", &S::BACnet_GAT1, 214, Rule::Octet, 0, 0, &S::BACnet_EN_GAT},
    {"BACnet_GAT2", &S::BACnet_GAT2, 215, Rule::Octet, 0, 0, &S::BACnet_EN_GAT},
    {"BACnet_GAT3", &S::BACnet_GAT3, 216, Rule::Octet, 0, 0, &S::BACnet_EN_GAT},
    {"BACnet_GAT4", &S::BACnet_GAT4, 217, Rule::Octet, 0, 0, &S::BACnet_EN_GAT},
    {"BACnet_PORT", &S::BACnet_PORT, 218, Rule::Port, 0, 65535},
    {"BACnet_DEV_IDE", &S::BACnet_DEV_IDE, 220, Rule::Range, 0, 4194303},
};

// The Ethernet group is checked for both MS/TP types, also where the dialog hides it.
constexpr Check kMstpChecks[] = {
    {"Eth2_IP1", &S::Eth2_IP1, 1985},
    {"Eth2_IP2", &S::Eth2_IP2, 1986},
    {"Eth2_IP3", &S::Eth2_IP3, 1987},
    {"Eth2_IP4", &S::Eth2_IP4, 1988},
    {"Eth2_SM1", &S::Eth2_SM1, 1989},
    {"Eth2_SM2", &S::Eth2_SM2, 1990},
    {"Eth2_SM3", &S::Eth2_SM3, 1991},
    {"Eth2_SM4", &S::Eth2_SM4, 1992},
    {"Eth2_GAT1", &S::Eth2_GAT1, 1993, Rule::Octet, 0, 0, &S::Eth2_EN_GAT},
    {"Eth2_GAT2", &S::Eth2_GAT2, 1994, Rule::Octet, 0, 0, &S::Eth2_EN_GAT},
    {"Eth2_GAT3", &S::Eth2_GAT3, 1995, Rule::Octet, 0, 0, &S::Eth2_EN_GAT},
    {"Eth2_GAT4", &S::Eth2_GAT4, 1996, Rule::Octet, 0, 0, &S::Eth2_EN_GAT},
    {"BACnet_Ser_ID", &S::BACnet_Ser_ID, 222, Rule::Range, 0, 127},
    {"BACnet_Ser_Max_Master", &S::BACnet_Ser_Max_Master, 1053, Rule::Range, 1, 127},
    {"BACnet_Ser_Max_Info_Frames", &S::BACnet_Ser_Max_Info_Frames, 1054, Rule::Range, 1, 100},
    {"BACnet_Ser_DEV_IDE", &S::BACnet_Ser_DEV_IDE, 1050, Rule::Range, 0, 4194303},
    {"BACnet_Ser_Network", &S::BACnet_Ser_Network, 1056, Rule::Range, 1, 65534},
};

constexpr Check kMBusChecks[] = {
    {"Meter_Req_Delay", &S::Meter_Req_Delay, 241, Rule::Range, 0, 864000},
    {"Meter_NS_Error_Code", &S::Meter_NS_Error_Code, 242, Rule::Range, 0, 255},
    {"Meter_Extention_TimeOut", &S::Meter_Extention_TimeOut, 2337, Rule::Range, 0, 5000},
};

// The texts that reach the EDE file and the device's published names, with the
// caption that names each in the dialog. Both types' are checked: the file keeps
// them all, and the type can be changed later.
struct PublishedText {
    const char* element;
    std::string CommSettings::*field;
    int caption;
};

constexpr PublishedText kPublished[] = {
    {"BACnet_NAME_STA", &S::BACnet_NAME_STA, kMsgParGenDeviceName},
    {"BACnet_DEV_IDE", &S::BACnet_DEV_IDE, kMsgParGenDeviceIdentifier},
    {"BACnet_Ser_NAME_STA", &S::BACnet_Ser_NAME_STA, kMsgParGenSerDeviceName},
    {"BACnet_Ser_DEV_IDE", &S::BACnet_Ser_DEV_IDE, kMsgParGenDeviceInstance},
};

// MS/TP runs at 9600 bit/s or faster: list positions 3 ("9600") to 8 ("76800").
constexpr int kSlowestMstpBaudrate = 3;
constexpr int kMstpBaudrateMessage = 221;

bool passes(const Check& check, const CommSettings& settings)
{
    if (check.only_when && !(settings.*check.only_when))
        return true;
    const std::string& text = settings.*check.field;
    if (check.rule == Rule::Octet)
        return is_octet(text);
    // A text that is not an integer counts as -1, below every range.
    const std::int32_t value = int32_or(text, -1);
    if (value < check.min || value > check.max)
        return false;
    return check.rule != Rule::Port || (value != 10000 && value != 10001);
}

// Runs the checks in order; stops after the first failure when `first_only`.
std::vector<CommSettingsFailure> run_checks(const CommSettings& settings, bool first_only)
{
    std::vector<CommSettingsFailure> failures;
    const auto run = [&](std::span<const Check> checks) {
        for (const auto& check : checks) {
            if (first_only && !failures.empty())
                return;
            if (!passes(check, settings))
                failures.push_back({check.message, check.element});
        }
    };
    // Refused first, whatever the type: a character that would break the EDE file.
    for (const auto& text : kPublished)
        if (const auto character = field_breaking_character(settings.*text.field))
            failures.push_back({kMsgFieldBreakingCharacter, text.element, character_name(*character), text.caption});
    const int type = settings.BACnet_Type;
    if (type == kBACnetIp) {
        run(kIpChecks);
    } else if (is_mstp_type(type)) {
        const int baud = settings.BACnet_Ser_Baudrate;
        if (baud < kSlowestMstpBaudrate || baud >= static_cast<int>(kSerBaudrateItems.size()))
            failures.push_back({kMstpBaudrateMessage, "BACnet_Ser_Baudrate"});
        run(kMstpChecks);
    }
    run(kMBusChecks);
    return failures;
}

} // namespace

std::optional<CommSettingsFailure> first_comm_settings_failure(const CommSettings& settings)
{
    auto failures = run_checks(settings, true);
    if (failures.empty())
        return std::nullopt;
    return std::move(failures.front());
}

std::optional<int> Controllo_Dati(const CommSettings& settings)
{
    const auto failure = first_comm_settings_failure(settings);
    if (!failure)
        return std::nullopt;
    return failure->message;
}

std::vector<CommSettingsFailure> comm_settings_failures(const CommSettings& settings)
{
    return run_checks(settings, false);
}

} // namespace tessaril
