#pragma once
// The catalogue messages of the network editor and its small dialogs (New Node
// ID, the engineering units), the broadcast table and the EDE step, by name.

namespace tessaril {

// M-Bus Network: the window and its tree.
inline constexpr int kMsgNetworkCaption = 286;
inline constexpr int kMsgNetworkSubtitle = 287;
inline constexpr int kMsgNetworkOk = 288;
inline constexpr int kMsgNetworkCancel = 289;
inline constexpr int kMsgImportNetwork = 290;
inline constexpr int kMsgNodesPage = 291;
inline constexpr int kMsgVariablesPage = 292;
inline constexpr int kMsgCopyVariable = 1072;
inline constexpr int kMsgPasteVariable = 1073;
inline constexpr int kMsgCopyNode = 1074;
inline constexpr int kMsgPasteNode = 1075;
inline constexpr int kMsgDeleteItems = 1076;
inline constexpr int kMsgWirelessNode = 2545;       // " (wireless M-Bus)", after a wireless node's label
inline constexpr int kMsgEditUnreadable = 2546;     // after the reason: OK replaces the file, edit anyway?

// The node page.
inline constexpr int kMsgEnableNode = 293;
inline constexpr int kMsgNodeDescription = 294;
inline constexpr int kMsgPrimaryIdNode = 295;
inline constexpr int kMsgSecondaryIdNode = 296;
inline constexpr int kMsgNodeState = 297;
inline constexpr int kMsgIdentificationNumber = 298;
inline constexpr int kMsgSwapIdentification = 299;
inline constexpr int kMsgBcdIdentification = 300;
inline constexpr int kMsgSendSndNke = 301;
inline constexpr int kMsgSendResetApp = 302;
inline constexpr int kMsgVariablesList = 303;
inline constexpr int kMsgCutAfter = 304;
inline constexpr int kMsgFrames = 305;
inline constexpr int kMsgModifyNode = 306;
inline constexpr int kMsgAddNode = 307;

// The variable page.
inline constexpr int kMsgEnableVariable = 308;
inline constexpr int kMsgVariableDescription = 309;
inline constexpr int kMsgTypeOfData = 310;
inline constexpr int kMsgVifAscii = 311;
inline constexpr int kMsgFunctionField = 312;
inline constexpr int kMsgDimension = 313;
inline constexpr int kMsgLength = 314;
inline constexpr int kMsgUnit = 315;
inline constexpr int kMsgStorageNumber = 316;
inline constexpr int kMsgTariff = 317;
inline constexpr int kMsgVife = 318;
inline constexpr int kMsgBcdToInteger = 319;
inline constexpr int kMsgPosition = 320;
inline constexpr int kMsgBacnetEngUnit = 321;
inline constexpr int kMsgBacnetDataType = 322;
inline constexpr int kMsgPostOperation = 323;
inline constexpr int kMsgModifyVariable = 324;
inline constexpr int kMsgAddVariable = 325;

// Refusals of the variable page.
inline constexpr int kMsgBadStorageNumber = 327;
inline constexpr int kMsgBadTariff = 328;
inline constexpr int kMsgBadLength = 329;
inline constexpr int kMsgBadPosition = 330;
inline constexpr int kMsgBadEngUnit = 331;
inline constexpr int kMsgStringNeedsVariableLength = 332;
inline constexpr int kMsgPostOperationForDataType = 333;
inline constexpr int kMsgPostOperationForTypeOfData = 334;
inline constexpr int kMsgPostOperationForVife = 335;

// Refusals of the node page.
inline constexpr int kMsgBadPrimaryId = 336;
inline constexpr int kMsgBadSecondaryId = 337;
inline constexpr int kMsgIdOfSelectedVariablesNode = 339;
inline constexpr int kMsgIdUsed = 340;

// A description that would break the EDE file: field name, then the character.
inline constexpr int kMsgFieldHolds = 2547;         // "Error! The field "
inline constexpr int kMsgBreaksEdeColumns = 2548;   // " holds a character that breaks the columns of the EDE file: "
// A published name outside ISO 8859-1, after the two forms: keep it?
inline constexpr int kMsgKeepThisName = 2549;
// OK with names the device would publish wrongly, after their list.
inline constexpr int kMsgSaveNetworkAnyway = 2550;
// OK with descriptions that break the EDE file, after their list.
inline constexpr int kMsgCorrectBeforeSaving = 2551;

// Questions and clipboard messages of the tree.
inline constexpr int kMsgOverwriteNetwork = 326;
inline constexpr int kMsgDeleteAllNodes = 341;
inline constexpr int kMsgDeleteNode = 342;
inline constexpr int kMsgDeleteVariable = 343;
inline constexpr int kMsgSelectVariable = 344;
inline constexpr int kMsgSelectVariableOfNode = 345;
inline constexpr int kMsgSelectNode = 346;
inline constexpr int kMsgSelectNodeInList = 347;
inline constexpr int kMsgCopyVariableFirst = 348;
inline constexpr int kMsgSelectNodeForPaste = 349;
inline constexpr int kMsgExitWithoutSaving = 350;

// New Node ID.
inline constexpr int kMsgNewNodeIdCaption = 277;
inline constexpr int kMsgNewNodeIdSubtitle = 278;
inline constexpr int kMsgNewNodeIdOk = 279;
inline constexpr int kMsgNewNodeIdCancel = 280;
inline constexpr int kMsgSelectNewNodeId = 281;
inline constexpr int kMsgNewPrimaryId = 282;
inline constexpr int kMsgNewSecondaryId = 283;
inline constexpr int kMsgNewBadPrimaryId = 284;
inline constexpr int kMsgNewBadSecondaryId = 285;
inline constexpr int kMsgNewIdUsed = 338;

// The engineering-unit dialog.
inline constexpr int kMsgEngUnitCaption = 268;
inline constexpr int kMsgEngUnitSubtitle = 269;
inline constexpr int kMsgEngUnitOk = 270;
inline constexpr int kMsgEngUnitCancel = 271;
inline constexpr int kMsgSelectedEngUnit = 272;
inline constexpr int kMsgNewEngUnit = 273;
inline constexpr int kMsgSelectUnitType = 274;
inline constexpr int kMsgSelectUnit = 275;
inline constexpr int kMsgSelectEngUnit = 276;

// The broadcast table: the window, its buttons and their hints, the column
// headers and the hints of columns 1 to 5. Its refusals are in bdt_rules.h.
inline constexpr int kMsgBdtCaption = 2100;
inline constexpr int kMsgBdtSubtitle = 2101;
inline constexpr int kMsgBdtOk = 2102;
inline constexpr int kMsgBdtCancel = 2103;
inline constexpr int kMsgBdtDeleteRow = 2104;
inline constexpr int kMsgBdtInsertRow = 2105;
inline constexpr int kMsgBdtCopyRow = 2106;
inline constexpr int kMsgBdtPasteRow = 2107;
inline constexpr int kMsgBdtOkHint = 2108;
inline constexpr int kMsgBdtCancelHint = 2109;
inline constexpr int kMsgBdtDeleteRowHint = 2110;
inline constexpr int kMsgBdtInsertRowHint = 2111;
inline constexpr int kMsgBdtCopyRowHint = 2112;
inline constexpr int kMsgBdtPasteRowHint = 2113;
inline constexpr int kMsgBdtFirstHeader = 2114;     // then one per column
inline constexpr int kMsgBdtFirstHeaderHint = 2120; // column 1, then one per column

// The EDE step.
inline constexpr int kMsgFileExistsOverwrite = 21;
inline constexpr int kMsgEdeStep = 1277;
inline constexpr int kMsgEdeStandardLayout = 1279; // "CSV, standard EDE layout 2.3"
inline constexpr int kMsgEdeProductLayout = 2552;  // "CSV (MS-DOS), EDE layout 2"

} // namespace tessaril
