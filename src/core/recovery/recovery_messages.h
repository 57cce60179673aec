#pragma once
// Catalogue entries of the recovery and of the read from the device. The notes of
// a recovery are sentences of a few shared entries (see catalogue_sentences.h):
// each note names its sentence and carries its arguments, so every window shows
// it in the user's language and the command line in English.

#include "core/shell/catalogue_sentences.h"

namespace tessaril::compiler {

// Entries whose sentences are notes of a recovery.
inline constexpr int kMsgSettingsNotes = 2440;     // ParGen.xml elements no image held
inline constexpr int kMsgSettingsLossNotes = 2441; // ParGen.xml elements held in part
inline constexpr int kMsgNodeNotes = 2442;         // M_Bus.xml nodes
inline constexpr int kMsgVariableNotes = 2443;     // M_Bus.xml variables
inline constexpr int kMsgWirelessNotes = 2444;     // wireless meters and the order of meters
inline constexpr int kMsgImageNotes = 2445;        // the broadcast table, texts, bytes of an image

// The recompiled images against those recovered from.
inline constexpr int kMsgImagesCameBack = 2446;    // every image byte for byte
inline constexpr int kMsgImagesDiffer = 2447;      // followed by one line an image
inline constexpr int kMsgImageComparison = 2448;   // sentences: differs in %2; no such image
inline constexpr int kMsgRecoveredDoesNotCompile = 2449;

// Why a read from the device gave no image (sentences).
inline constexpr int kMsgReadFailures = 2450;

// ParGen.xml, elements no image held: %1 the elements, %2 the values written, %3 the images read.
inline constexpr CatalogueSentence kNoteNoSettingsFile{kMsgSettingsNotes, 0};
inline constexpr CatalogueSentence kNoteUnused{kMsgSettingsNotes, 1};
inline constexpr CatalogueSentence kNoteMstpOnly{kMsgSettingsNotes, 2};
inline constexpr CatalogueSentence kNoteIpOnly{kMsgSettingsNotes, 3};
inline constexpr CatalogueSentence kNoteNotInTheImages{kMsgSettingsNotes, 4};

// ParGen.xml, an element held in part: %1 the element, %2 the value written.
inline constexpr CatalogueSentence kNoteGatewayOff{kMsgSettingsLossNotes, 0};
inline constexpr CatalogueSentence kNoteHardwareUnknown{kMsgSettingsLossNotes, 1};
inline constexpr CatalogueSentence kNoteShortDelay{kMsgSettingsLossNotes, 2};
inline constexpr CatalogueSentence kNoteLegacyStationName{kMsgSettingsLossNotes, 3};
inline constexpr CatalogueSentence kNoteMstpStationName{kMsgSettingsLossNotes, 4};
inline constexpr CatalogueSentence kNoteNameModeUnknown{kMsgSettingsLossNotes, 5};
inline constexpr CatalogueSentence kNoteBaudRateOnly{kMsgSettingsLossNotes, 6};
inline constexpr CatalogueSentence kNoteMacLowByte{kMsgSettingsLossNotes, 7};
inline constexpr CatalogueSentence kNoteNotANumber{kMsgSettingsLossNotes, 8};

// M_Bus.xml nodes: %1 a count; %2 the images read, or the name limit.
inline constexpr CatalogueSentence kNoteSwitchedOff{kMsgNodeNotes, 0};
inline constexpr CatalogueSentence kNoteNodesUndescribed{kMsgNodeNotes, 1};
inline constexpr CatalogueSentence kNoteNodesWithoutNames{kMsgNodeNotes, 2};
inline constexpr CatalogueSentence kNoteDescriptionsAtTheLimit{kMsgNodeNotes, 3};
inline constexpr CatalogueSentence kNoteOtherAddress{kMsgNodeNotes, 4};

// M_Bus.xml variables: %1 a count; %2 the images read.
inline constexpr CatalogueSentence kNoteVariablesUndescribed{kMsgVariableNotes, 0};
inline constexpr CatalogueSentence kNoteVariablesWithoutNames{kMsgVariableNotes, 1};
inline constexpr CatalogueSentence kNoteDataTypeByType{kMsgVariableNotes, 2};
inline constexpr CatalogueSentence kNoteDataTypeWithoutObject{kMsgVariableNotes, 3};
inline constexpr CatalogueSentence kNoteDataTypeByCounts{kMsgVariableNotes, 4};

// Wireless meters: %1 a count or an image; %2 the objects-only meter or another image.
inline constexpr CatalogueSentence kNoteAllWired{kMsgWirelessNotes, 0};
inline constexpr CatalogueSentence kNoteWirelessType{kMsgWirelessNotes, 1};
inline constexpr CatalogueSentence kNoteKeysOff{kMsgWirelessNotes, 2};
inline constexpr CatalogueSentence kNoteWiredAttributesOfWireless{kMsgWirelessNotes, 3};
inline constexpr CatalogueSentence kNoteMeterOrder{kMsgWirelessNotes, 4};
inline constexpr CatalogueSentence kNoteObjectsOnlyMeter{kMsgWirelessNotes, 5};
inline constexpr CatalogueSentence kNoteOtherMeters{kMsgWirelessNotes, 6};
inline constexpr CatalogueSentence kNoteUnmatchedMeters{kMsgWirelessNotes, 7};

// The broadcast table, texts and bytes of an image: %1 a count or an image, %2 a count.
inline constexpr CatalogueSentence kNoteMnemonics{kMsgImageNotes, 0};
inline constexpr CatalogueSentence kNoteBbmdOff{kMsgImageNotes, 1};
inline constexpr CatalogueSentence kNoteNoBroadcastTable{kMsgImageNotes, 2};
inline constexpr CatalogueSentence kNoteOneByteCharacters{kMsgImageNotes, 3};
inline constexpr CatalogueSentence kNoteBytesAfterTheTail{kMsgImageNotes, 4};

// An image against its recompiled one: %1 the image, %2 the parts that differ.
inline constexpr CatalogueSentence kImageDiffersIn{kMsgImageComparison, 0};
inline constexpr CatalogueSentence kImageNotCompiled{kMsgImageComparison, 1};

// Why a read from the device gave no image: %1 the port, %2 and %3 the details.
inline constexpr CatalogueSentence kReadCannotUsePort{kMsgReadFailures, 0};
inline constexpr CatalogueSentence kReadNoAnswer{kMsgReadFailures, 1};
inline constexpr CatalogueSentence kReadOtherKind{kMsgReadFailures, 2};
inline constexpr CatalogueSentence kReadStopped{kMsgReadFailures, 3};
inline constexpr CatalogueSentence kReadNoWholeImage{kMsgReadFailures, 4};
inline constexpr CatalogueSentence kReadLocalFailure{kMsgReadFailures, 5};

} // namespace tessaril::compiler
