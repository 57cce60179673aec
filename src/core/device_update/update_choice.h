#pragma once
// What an update writes into the converter and what it reads back to compare:
// the four check boxes of both update dialogs.

namespace tessaril {

struct UpdateChoice {
    bool CB_Firmware = true;  // write the firmware
    bool CB_Read_Firm = true; // read it back and compare
    bool CB_Conf = true;      // write the configuration images
    bool CB_Read_Conf = true; // read them back and compare
};

} // namespace tessaril
