#pragma once
// The catalogue messages of the two update dialogs, by name.

namespace tessaril {

// What each dialog shows in the controls the two share.
struct UpdateDialogMessages {
    int caption;
    int subtitle;
    int options;      // the options label; its four check boxes follow it
    int firmware;
    int read_firmware;
    int configuration;
    int read_configuration;
    int cancel;
    int next;
    int update;
};

// Update over Ethernet.
inline constexpr UpdateDialogMessages kEthernetDialogMessages{
    .caption = 57, .subtitle = 57, .options = 63, .firmware = 64, .read_firmware = 65,
    .configuration = 66, .read_configuration = 67, .cancel = 61, .next = 62, .update = 68};
inline constexpr int kMsgEthernetAddress = 58; // + the converter's name
inline constexpr int kMsgEthernetCheck = 59;
inline constexpr int kMsgEthernetPing = 60;
inline constexpr int kMsgEthernetNotFound = 72;
inline constexpr int kMsgEthernetJobNotWritten = 2509; // + the reason

// Update by serial.
inline constexpr UpdateDialogMessages kSerialDialogMessages{
    .caption = 73, .subtitle = 74, .options = 81, .firmware = 82, .read_firmware = 83,
    .configuration = 84, .read_configuration = 85, .cancel = 86, .next = 87, .update = 88};
inline constexpr int kMsgSerialStep1 = 75; // the five instructions have the numbers from here
inline constexpr int kMsgSerialListPorts = 80;
inline constexpr int kMsgSerialNoPort = 89;
inline constexpr int kMsgSerialNotAPort = 2510; // + the path typed

// Both: the updater could not be started.
inline constexpr int kMsgUpdaterNotStarted = 2511; // then the program and the reason

} // namespace tessaril
