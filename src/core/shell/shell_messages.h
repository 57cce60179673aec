/*
 * Gives names to the catalogue message numbers shown by the main window, New and Open
 * Configuration and Software Options, so callers pass a name rather than a bare number. The groups
 * follow the dialogs rather than number order, and the numbers within a group are not always
 * consecutive.
 */
#pragma once
// The catalogue messages of the main window, New and Open Configuration and
// Software Options, by name.

namespace tessaril {

// Main window.
inline constexpr int kMsgMainBegin = 0;
inline constexpr int kMsgMainStep1 = 1; // "Step 1"; the steps that follow have the numbers after it
// Numbers 2 to 8 have no names here; they are reached from kMsgMainStep1 as its comment says, so a
// new main-window message must not take one of them.
inline constexpr int kMsgMainNoConfiguration = 9;
inline constexpr int kMsgMainUseStep1 = 10;
inline constexpr int kMsgMainOpenedConfiguration = 11;
inline constexpr int kMsgMainInformation = 12;
inline constexpr int kMsgMainOptions = 13;
inline constexpr int kMsgMainClose = 14;
inline constexpr int kMsgMainNewConfiguration = 15;
inline constexpr int kMsgMainOpenConfiguration = 16;
inline constexpr int kMsgMainUpdateDevice = 17;
inline constexpr int kMsgMainProjectNotValid = 18;
inline constexpr int kMsgMainNewVersion = 19;
inline constexpr int kMsgMainSetCommunication = 20;
inline constexpr int kMsgMainMBus = 106;
inline constexpr int kMsgMainScanDecode = 1228;
inline constexpr int kMsgMainEdeFile = 1277;
inline constexpr int kMsgMainNetworkExists = 1278;
inline constexpr int kMsgMainSetBdtAccess = 1919;
inline constexpr int kMsgMainFoldersNotCreated = 2503;
inline constexpr int kMsgMainSettingsNotSaved = 2504;
inline constexpr int kMsgMainNotCompiled = 2505;

// New Configuration.
inline constexpr int kMsgNewCaption = 25;
inline constexpr int kMsgNewTitle = 26;
inline constexpr int kMsgNewName = 27;
inline constexpr int kMsgNewOk = 28;
// The numbers right after this one, 30 to 32, are the New Configuration check messages, declared
// as kMessageNameNotValid, kMessageFolderExists and kMessageNameEmpty in project_folders.h.
inline constexpr int kMsgNewCancel = 29;

// Open Configuration.
inline constexpr int kMsgOpenCaption = 33;
inline constexpr int kMsgOpenTitle = 34;
inline constexpr int kMsgOpenList = 35;
inline constexpr int kMsgOpenOk = 36;
inline constexpr int kMsgOpenCancel = 37;
// The later Open Configuration messages sit in a separate range from 2400, and 2403 to 2410 have
// no name here.
inline constexpr int kMsgOpenRecover = 2400;
inline constexpr int kMsgOpenRecoverName = 2401;
inline constexpr int kMsgOpenRecoverHint = 2402;
inline constexpr int kMsgOpenReadDevice = 2411;
inline constexpr int kMsgOpenReadDeviceHint = 2412;

// Software Options.
inline constexpr int kMsgOptionsCaption = 38;
inline constexpr int kMsgOptionsTitle = 39;
inline constexpr int kMsgOptionsLanguagePage = 40;
inline constexpr int kMsgOptionsConnectionPage = 41;
inline constexpr int kMsgOptionsSelectedLanguage = 42;
inline constexpr int kMsgOptionsPage = 43;       // "Page " + number
inline constexpr int kMsgOptionsPageOf = 44;     // " / " + number of pages
inline constexpr int kMsgOptionsPrevious = 45;
inline constexpr int kMsgOptionsNext = 46;
inline constexpr int kMsgOptionsInternet = 47;
inline constexpr int kMsgOptionsCheckAtStart = 48;
inline constexpr int kMsgOptionsCheckNow = 49;
inline constexpr int kMsgOptionsOk = 50;
inline constexpr int kMsgOptionsCancel = 51;
inline constexpr int kMsgOptionsNewVersion = 52;
inline constexpr int kMsgOptionsNoUpdate = 53;
inline constexpr int kMsgOptionsChangeFrom = 54; // + language in use
inline constexpr int kMsgOptionsChangeTo = 55;   // + language chosen
inline constexpr int kMsgOptionsChangeEnd = 56;
// Software Options continues at 2500 after 56, and 2503 to 2505 belong to the main window, so the
// two groups share that range.
inline constexpr int kMsgOptionsSettingsPage = 2500;
inline constexpr int kMsgOptionsJumpField = 2501;
inline constexpr int kMsgOptionsAutoSize = 2502;

} // namespace tessaril
