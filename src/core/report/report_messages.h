#pragma once
// The catalogue messages of the configuration report and of its window, by name.
// The report also shows the labels of the dialogs where the values come from
// (Set Communication, the network editor, the broadcast table), by their numbers there.

namespace tessaril::report {

// The window and the main window's entry.
inline constexpr int kMsgReportEntry = 2130;
inline constexpr int kMsgReportCaption = 2131;
inline constexpr int kMsgReportSubtitle = 2132;
inline constexpr int kMsgSaveAsPdf = 2133;
inline constexpr int kMsgPrint = 2134;
inline constexpr int kMsgClose = 2135;
inline constexpr int kMsgCannotMakeReport = 2182; // + the reason

// The title block and the contents.
inline constexpr int kMsgDocumentTitle = 2136;
inline constexpr int kMsgConfiguration = 2137;
inline constexpr int kMsgDate = 2138;
inline constexpr int kMsgProgramVersion = 2139;
inline constexpr int kMsgContents = 2140;
inline constexpr int kMsgErrors = 2183;
inline constexpr int kMsgWarnings = 2184;
inline constexpr int kMsgPage = 2179;   // "Page " + n
inline constexpr int kMsgPageOf = 2180; // " of " + pages

// The converter.
inline constexpr int kMsgConverter = 2141;
inline constexpr int kMsgBacnetDevice = 2142;
inline constexpr int kMsgYes = 2143;
inline constexpr int kMsgNo = 2144;
inline constexpr int kMsgNoSettingsFile = 2145;
inline constexpr int kMsgBacnetNetwork = 2146;
inline constexpr int kMsgNone = 2147;
inline constexpr int kMsgEthernetPort = 2148;
inline constexpr int kMsgMbusLine = 2149;
inline constexpr int kMsgBroadcastTable = 2150;
inline constexpr int kMsgBroadcastNotUsed = 2151;
inline constexpr int kMsgBroadcastEmpty = 2152;

// The meters and the values read from them.
inline constexpr int kMsgMeters = 2153;
inline constexpr int kMsgMetersNote = 2154;
inline constexpr int kMsgAddress = 2155;
inline constexpr int kMsgPrimary = 2156;
inline constexpr int kMsgSecondary = 2157;
inline constexpr int kMsgValuesPicked = 2158;
inline constexpr int kMsgFramesRead = 2159;
inline constexpr int kMsgOptions = 2160;
inline constexpr int kMsgManufacturer = 2161;
inline constexpr int kMsgValuesRead = 2162;
inline constexpr int kMsgBacnetObject = 2163;
inline constexpr int kMsgNoMeters = 2185;
inline constexpr int kMsgRadioAddress = 2186;
inline constexpr int kMsgVersion = 2187;
inline constexpr int kMsgDeviceType = 2188;

// The BACnet objects.
inline constexpr int kMsgBacnetObjects = 2164;
inline constexpr int kMsgObjectsNote = 2165;
inline constexpr int kMsgObjectName = 2166;
inline constexpr int kMsgUnitText = 2167;
inline constexpr int kMsgMeter = 2168;
inline constexpr int kMsgVariable = 2169;
inline constexpr int kMsgConverterCommand = 2170;
inline constexpr int kMsgUnitCode = 2189;
inline constexpr int kMsgObjectType = 2190;
inline constexpr int kMsgInstance = 2191;

// The check's findings.
inline constexpr int kMsgFindings = 2171;
inline constexpr int kMsgNoFindings = 2172;
inline constexpr int kMsgSeverity = 2173;
inline constexpr int kMsgFile = 2174;
inline constexpr int kMsgPlace = 2175;
inline constexpr int kMsgMessage = 2176;
inline constexpr int kMsgError = 2177;
inline constexpr int kMsgWarning = 2178;

// The language of the texts as a language code, "en" or "it": the report's page
// names it, and it chooses the unit texts.
inline constexpr int kMsgLanguageCode = 2181;

// Labels of the dialogs the values come from, shown beside the same values here.
inline constexpr int kMsgLabelType = 141;              // BACnet type
inline constexpr int kMsgLabelDeviceName = 133;
inline constexpr int kMsgLabelDeviceInstance = 1049;
inline constexpr int kMsgLabelLongNames = 1152;        // "BACnet description up to 32 chars"
inline constexpr int kMsgLabelIpAddress = 129;
inline constexpr int kMsgLabelSubnetMask = 130;
inline constexpr int kMsgLabelGateway = 131;
inline constexpr int kMsgLabelPort = 132;
inline constexpr int kMsgLabelBbmd = 1920;
inline constexpr int kMsgLabelFdr = 1921;
inline constexpr int kMsgLabelBaudrate = 136;
inline constexpr int kMsgLabelParity = 137;
inline constexpr int kMsgLabelMacAddress = 138;
inline constexpr int kMsgLabelMaxMaster = 1051;
inline constexpr int kMsgLabelMaxInfoFrames = 1052;
inline constexpr int kMsgLabelNetwork = 1055;
inline constexpr int kMsgLabelMbusBaudrate = 199;
inline constexpr int kMsgLabelMbusParity = 200;
inline constexpr int kMsgLabelCyclicDelay = 201;
inline constexpr int kMsgLabelNodeStateAbsent = 202;   // + kMsgLabelNodeStateAbsentEnd
inline constexpr int kMsgLabelNodeStateAbsentEnd = 203;
inline constexpr int kMsgLabelFixCField = 2316;
inline constexpr int kMsgLabelExtensionTimeout = 2338;
inline constexpr int kMsgLabelReset24h = 2344;
inline constexpr int kMsgLabelBdtFirstColumn = 2114;   // "N", then Enable ... Mnemonic
inline constexpr int kMsgLabelDescription = 294;
inline constexpr int kMsgLabelNodeState = 297;
inline constexpr int kMsgLabelIdentNumber = 298;
inline constexpr int kMsgLabelSwapIdent = 299;
inline constexpr int kMsgLabelBcdIdent = 300;
inline constexpr int kMsgLabelSendSndNke = 301;
inline constexpr int kMsgLabelSendResetApp = 302;
inline constexpr int kMsgLabelTypeOfData = 310;
inline constexpr int kMsgLabelFunction = 312;
inline constexpr int kMsgLabelDimension = 313;
inline constexpr int kMsgLabelStorage = 316;
inline constexpr int kMsgLabelTariff = 317;
inline constexpr int kMsgLabelPosition = 320;
inline constexpr int kMsgLabelPostOperation = 323;

} // namespace tessaril::report
