#pragma once
// The catalogue messages of Scan & Decode and of saving a scan, by name.

namespace tessaril {

// Caption, title panel and the settings view.
inline constexpr int kMsgScanDecode = 1300;          // "Scan & Decode"
inline constexpr int kMsgScanTitle = 1301;           // "SCAN && DECODE"
inline constexpr int kMsgScanSubtitle = 1302;        // "Scan && Decode M-Bus Network"
inline constexpr int kMsgScanBy = 1303;              // "Scan By"
inline constexpr int kMsgPrimaryAddress = 1304;      // "Primary Address"
inline constexpr int kMsgSecondaryAddress = 1305;    // "Secondary Address"
inline constexpr int kMsgHardwareType = 1306;        // "Select Hardware Type"
inline constexpr int kMsgEthernet = 1307;            // "Ethernet"
inline constexpr int kMsgSerial = 1308;              // "Serial"
inline constexpr int kMsgIpAddress = 1309;           // "IP Address"
inline constexpr int kMsgMBusParameters = 1311;      // "M-Bus Communication Parameters"
inline constexpr int kMsgBaudrate = 1312;            // "Baudrate"
inline constexpr int kMsgParity = 1313;              // "Parity"
inline constexpr int kMsgScanOptions = 1314;         // "Option for Scan "
inline constexpr int kMsgSendAppReset = 1315;        // "Send Application Reset"
inline constexpr int kMsgSendSndNke = 1316;          // "Send SND NKE"
inline constexpr int kMsgCutAfter = 1317;            // "Cut After"
inline constexpr int kMsgUseFixCField = 1340;        // "Use Fix C Field"
inline constexpr int kMsgCheckBcdToInt = 1341;       // "Check BCD to int if Variable is BCD"
inline constexpr int kMsgRemoteScan = 1342;          // "Enable Remote Scan (Enlarge TimeOut)"

// The scanning and results views and the buttons.
inline constexpr int kMsgScanInProgress = 1318;      // "Scan in Progress..."
inline constexpr int kMsgNumberOfSlaves = 1319;      // "Number of Slaves"
inline constexpr int kMsgListOfDevice = 1320;        // "List of Device"
inline constexpr int kMsgStartScan = 1321;           // "Start Scan"
inline constexpr int kMsgStopScan = 1322;            // "Stop Scan"
inline constexpr int kMsgAbortScan = 1323;           // "Abort Scan"
inline constexpr int kMsgNewScan = 1324;             // "New Scan"
inline constexpr int kMsgSaveConf = 1325;            // "Save Conf."
inline constexpr int kMsgSecondaryStart = 1327;      // "Start Scan By Secondary Address"
inline constexpr int kMsgSecondaryFinish = 1328;     // "Finish Scan By Secondary Address"
// The count line of the scanning view: the address asked, how many of all are done,
// the time left.
inline constexpr int kMsgAsking = 2570;              // "Asking: "
inline constexpr int kMsgDone = 2571;                // "Done: "
inline constexpr int kMsgTimeLeft = 2572;            // "Time left: "

// Refusals and failures of a scan.
inline constexpr int kMsgScanRunning = 1326;         // "Another Scan Operation in Progress. ..."
inline constexpr int kMsgNoAnalyzer = 1329;          // "Error! Device Analyzer not found"
inline constexpr int kMsgResetSubCode = 1343;        // "Send Reset Application Byte must be ..."
inline constexpr int kMsgNotAnAddress = 2573;        // "Error! The converter's IP address ...: " + address
inline constexpr int kMsgAddressNotRead = 2574;      // follows why ParGen.xml cannot be read

// Saving a scan.
inline constexpr int kMsgSaved = 1330;               // "Configuration saved! ..."
inline constexpr int kMsgAppendQuestion = 1337;      // "File XML already exists. ..."
inline constexpr int kMsgMetersSkipped = 2575;       // "... not added again: " + count
inline constexpr int kMsgRecordsRenamed = 2576;      // "... renamed ...: " + count

} // namespace tessaril
