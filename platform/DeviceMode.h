#pragma once

// The settings block of one printer: the members of the Windows device-mode block that the
// print library reads and writes, with the same numbers and the same mask of valid members.

#include <QString>

#include <cstdint>

namespace platform {

// Flags of DeviceMode::dmFields: which members the printer honours.
enum DeviceModeField : std::uint32_t {
    DM_ORIENTATION = 0x00000001,
    DM_PAPERSIZE = 0x00000002,
    DM_PAPERLENGTH = 0x00000004,
    DM_PAPERWIDTH = 0x00000008,
    DM_SCALE = 0x00000010,
    DM_COPIES = 0x00000100,
    DM_DEFAULTSOURCE = 0x00000200,
    DM_PRINTQUALITY = 0x00000400,
    DM_COLOR = 0x00000800,
    DM_DUPLEX = 0x00001000,
    DM_YRESOLUTION = 0x00002000,
    DM_TTOPTION = 0x00004000,
    DM_COLLATE = 0x00008000,
    DM_FORMNAME = 0x00010000,
};

// Values of the members, as the print definition carries them.
inline constexpr int DMORIENT_PORTRAIT = 1;
inline constexpr int DMORIENT_LANDSCAPE = 2;
inline constexpr int DMPAPER_A4 = 9;
inline constexpr int DMPAPER_USER = 256;
inline constexpr int DMDUP_SIMPLEX = 1;
inline constexpr int DMDUP_VERTICAL = 2;   // long edge
inline constexpr int DMDUP_HORIZONTAL = 3; // short edge
inline constexpr int DMCOLOR_MONOCHROME = 1;
inline constexpr int DMCOLOR_COLOR = 2;

// The 16-bit members hold the low 16 bits of what is written and read back sign-extended,
// as the Windows block does; set them through lo16(). Lengths are tenths of a millimetre.
// TrueType option, scale, print quality and paper source are kept for whoever reads them
// back; no printer of this platform acts on them.
struct DeviceMode {
    QString dmDeviceName;
    std::uint32_t dmFields = 0;
    std::int16_t dmOrientation = DMORIENT_PORTRAIT;
    std::int16_t dmPaperSize = DMPAPER_A4;
    std::int16_t dmPaperLength = 0;
    std::int16_t dmPaperWidth = 0;
    std::int16_t dmScale = 100;
    std::int16_t dmCopies = 1;
    std::int16_t dmDefaultSource = 7; // automatic selection
    std::int16_t dmPrintQuality = 0;
    std::int16_t dmColor = DMCOLOR_COLOR;
    std::int16_t dmDuplex = DMDUP_SIMPLEX;
    std::int16_t dmYResolution = 0;
    std::int16_t dmTTOption = 0;
    std::int16_t dmCollate = 0;
    QString dmFormName;

    bool operator==(const DeviceMode&) const = default;
};

// The low 16 bits of a value, as a 16-bit member stores it.
inline std::int16_t lo16(int value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)); }

} // namespace platform
