#pragma once

#include "target/jtaginterface.h"

#include <QString>
#include <QStringList>

#include <vector>

// Where one device of a scanned chain sits, as the debugger addresses it:
// its core kind and the instruction and data register bits before and
// after it. Every other device is in BYPASS with a 1-bit data register.
struct JTAGChainPosition
{
    int coreKind = TargetJTAGInterface::OtherDevice;
    int irBefore = 0;
    int irAfter = 0;
    int drBefore = 0;
    int drAfter = 0;
};

// The position of device `index` of the chain (device 0 the first in scan
// order): DR bits before N - 1 - index and after index; IR bits after the
// sum of the IR lengths of the devices before it in the list, IR bits
// before the rest of the total but its own length. The numbers are worked
// out from the lengths, whichever way the scan named its own fields.
JTAGChainPosition jtagChainPosition(const std::vector<JTAGDeviceInfo> &devices, int totalIRLength, int index);

// The column titles of the chain explorer's list, and the texts of device
// `index` in those columns.
QStringList jtagDeviceColumnTitles();
QStringList jtagDeviceRowTexts(const std::vector<JTAGDeviceInfo> &devices, int totalIRLength, int index);
// The two header lines of the explorer.
QString jtagDeviceCountText(int count);
QString jtagTotalIRLengthText(int totalIRLength);
