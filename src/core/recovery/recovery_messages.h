#pragma once
// Catalogue entries of the recovery and of the read from the device. Each note of
// a recovery names its message and carries its arguments (%1, %2, ...), so every
// window shows it in the user's language and the command line in English.

namespace tessaril::compiler {

// The recompiled images against those recovered from.
inline constexpr int kMsgImagesCameBack = 2446;    // every image byte for byte
inline constexpr int kMsgImagesDiffer = 2447;      // followed by one line an image
inline constexpr int kMsgRecoveredDoesNotCompile = 2449;

// ParGen.xml, elements no image held: %1 the elements, %2 the values written, %3 the images read.
inline constexpr int kNoteNoSettingsFile = 1700;
inline constexpr int kNoteUnused = 1701;
inline constexpr int kNoteMstpOnly = 1702;
inline constexpr int kNoteIpOnly = 1703;
inline constexpr int kNoteNotInTheImages = 1704;

// ParGen.xml, an element held in part: %1 the element, %2 the value written.
inline constexpr int kNoteGatewayOff = 1705;
inline constexpr int kNoteHardwareUnknown = 1706;
inline constexpr int kNoteShortDelay = 1707;
inline constexpr int kNoteLegacyStationName = 1708;
inline constexpr int kNoteMstpStationName = 1709;
inline constexpr int kNoteNameModeUnknown = 1710;
inline constexpr int kNoteBaudRateOnly = 1711;
inline constexpr int kNoteMacLowByte = 1712;
inline constexpr int kNoteNotANumber = 1713;

// M_Bus.xml nodes: %1 a count; %2 the images read, or the name limit.
inline constexpr int kNoteSwitchedOff = 1714;
inline constexpr int kNoteNodesUndescribed = 1715;
inline constexpr int kNoteNodesWithoutNames = 1716;
inline constexpr int kNoteDescriptionsAtTheLimit = 1717;
inline constexpr int kNoteOtherAddress = 1718;

// M_Bus.xml variables: %1 a count; %2 the images read.
inline constexpr int kNoteVariablesUndescribed = 1719;
inline constexpr int kNoteVariablesWithoutNames = 1720;
inline constexpr int kNoteDataTypeByType = 1721;
inline constexpr int kNoteDataTypeWithoutObject = 1722;
inline constexpr int kNoteDataTypeByCounts = 1723;

// Wireless meters: %1 a count or an image; %2 the objects-only meter or another image.
inline constexpr int kNoteAllWired = 1724;
inline constexpr int kNoteWirelessType = 1725;
inline constexpr int kNoteKeysOff = 1726;
inline constexpr int kNoteWiredAttributesOfWireless = 1727;
inline constexpr int kNoteMeterOrder = 1728;
inline constexpr int kNoteObjectsOnlyMeter = 1729;
inline constexpr int kNoteOtherMeters = 1730;
inline constexpr int kNoteUnmatchedMeters = 1731;

// The broadcast table, texts and bytes of an image: %1 a count or an image, %2 a count.
inline constexpr int kNoteMnemonics = 1732;
inline constexpr int kNoteBbmdOff = 1733;
inline constexpr int kNoteNoBroadcastTable = 1734;
inline constexpr int kNoteOneByteCharacters = 1735;
inline constexpr int kNoteBytesAfterTheTail = 1736;

// An image against its recompiled one: %1 the image, %2 the parts that differ.
inline constexpr int kImageDiffersIn = 1737;
inline constexpr int kImageNotCompiled = 1738;

// Why a read from the device gave no image: %1 the port, %2 and %3 the details.
inline constexpr int kReadCannotUsePort = 1739;
inline constexpr int kReadNoAnswer = 1740;
inline constexpr int kReadOtherKind = 1741;
inline constexpr int kReadStopped = 1742;
inline constexpr int kReadNoWholeImage = 1743;
inline constexpr int kReadLocalFailure = 1744;

} // namespace tessaril::compiler
