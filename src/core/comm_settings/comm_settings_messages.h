/*
 * Names the catalogue numbers of the dialog's texts as compile-time integer constants, so code
 * picks a message by name rather than by a bare number. Being inline constexpr, each constant has
 * a single definition shared by every file that includes the header. The numbers are fixed
 * catalogue entries with gaps between them, so a new message gets its own named constant with its
 * own number rather than one derived from a neighbour.
 */
#pragma once
// The catalogue messages of the Set Communication dialog, by name. The messages
// of the checks are in the checks' own table.

namespace tessaril {

// Changing a value here changes which catalogue entry appears wherever the name is used; the name
// itself carries no text.
inline constexpr int kMsgParGenCaption = 123;
inline constexpr int kMsgParGenTitle = 124;
inline constexpr int kMsgParGenOk = 125;
inline constexpr int kMsgParGenCancel = 126;
inline constexpr int kMsgParGenBACnet = 128;
inline constexpr int kMsgParGenIpAddress = 129;
inline constexpr int kMsgParGenSubnetMask = 130;
inline constexpr int kMsgParGenGateway = 131;
inline constexpr int kMsgParGenPort = 132;
inline constexpr int kMsgParGenDeviceName = 133;
inline constexpr int kMsgParGenDeviceIdentifier = 134;
inline constexpr int kMsgParGenSerial = 135;
inline constexpr int kMsgParGenSerBaudrate = 136;
inline constexpr int kMsgParGenSerParity = 137;
inline constexpr int kMsgParGenMacAddress = 138;
inline constexpr int kMsgParGenSerDeviceName = 139;
inline constexpr int kMsgParGenTypeGroup = 140;
inline constexpr int kMsgParGenType = 141;
inline constexpr int kMsgParGenMBus = 198;
inline constexpr int kMsgParGenMBusBaudrate = 199;
inline constexpr int kMsgParGenMBusParity = 200;
inline constexpr int kMsgParGenCyclicDelay = 201;
inline constexpr int kMsgParGenNodeState = 202;   // first line of its caption
inline constexpr int kMsgParGenNodeState2 = 203;  // second line
inline constexpr int kMsgParGenCollapse = 204;
inline constexpr int kMsgParGenExpand = 205;
inline constexpr int kMsgParGenExitUnsaved = 267;
inline constexpr int kMsgParGenDeviceInstance = 1049;
inline constexpr int kMsgParGenMaxMaster = 1051;
inline constexpr int kMsgParGenMaxInfoFrames = 1052;
inline constexpr int kMsgParGenNetwork = 1055;
inline constexpr int kMsgParGenIpDescLimit = 1152;
inline constexpr int kMsgParGenMstpDescLimit = 1153;
inline constexpr int kMsgParGenEnableBbmd = 1920;
inline constexpr int kMsgParGenAcceptFdr = 1921;
inline constexpr int kMsgParGenEthernet = 1981;
inline constexpr int kMsgParGenEthIpAddress = 1982;
inline constexpr int kMsgParGenEthSubnetMask = 1983;
inline constexpr int kMsgParGenEthGateway = 1984;
inline constexpr int kMsgParGenFixCField = 2316;
inline constexpr int kMsgParGenExtensionTimeOut = 2338;
inline constexpr int kMsgParGenReset24h = 2344;
inline constexpr int kMsgParGenUnreadableQuestion = 2507; // after why the file cannot be read
inline constexpr int kMsgParGenNotSaved = 2508;        // + the reason

} // namespace tessaril
