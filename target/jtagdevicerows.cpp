/*
 * Turns the result of a chain scan into the text of a device list. Row texts take the device's own
 * fields from the scan and its bit counts from jtagChainPosition, which works only from the list
 * order and the IR lengths, so both need the complete device list and the measured total.
 */
#include "target/jtagdevicerows.h"

JTAGChainPosition jtagChainPosition(const std::vector<JTAGDeviceInfo> &devices, int totalIRLength, int index)
{
    JTAGChainPosition position;
    const int count = int(devices.size());
    // An index outside the list, or an empty list, yields the defaults: OtherDevice and zero bits.
    if (index < 0 || index >= count)
        return position;
    int lengthsBefore = 0;
    for (int i = 0; i < index; ++i)
        lengthsBefore += devices[size_t(i)].irLength;
    const JTAGDeviceInfo &device = devices[size_t(index)];
    position.coreKind = device.type;
    // For lengths 4, 5, 8 (total 17) and index 1, irAfter is 4 and irBefore is 17 - 4 - 5 = 8.
    // This is the opposite sense to the irBefore that exploreScanChain stores.
    position.irAfter = lengthsBefore;
    position.irBefore = totalIRLength - lengthsBefore - device.irLength;
    position.drBefore = count - 1 - index;
    position.drAfter = index;
    return position;
}

QStringList jtagDeviceColumnTitles()
{
    return {QStringLiteral("Device"),      QStringLiteral("IDCODE"),  QStringLiteral("Device Name"),
            QStringLiteral("Manufacturer"), QStringLiteral("Part"),    QStringLiteral("Version"),
            QStringLiteral("Bits Before/After"), QStringLiteral("IR Length"), QStringLiteral("IR Capture")};
}

QStringList jtagDeviceRowTexts(const std::vector<JTAGDeviceInfo> &devices, int totalIRLength, int index)
{
    if (index < 0 || index >= int(devices.size()))
        return {};
    const JTAGDeviceInfo &device = devices[size_t(index)];
    const JTAGChainPosition position = jtagChainPosition(devices, totalIRLength, index);
    // The nine texts must stay in the order of jtagDeviceColumnTitles. IDCODE 0x4BA00477 gives
    // part 0xba00 and version 4.
    return {QStringLiteral("#%1").arg(index),
            QStringLiteral("0x") + QStringLiteral("%1").arg(device.idcode, 8, 16, QLatin1Char('0')).toUpper(),
            device.name,
            device.manufacturer,
            QString::asprintf("0x%04x", unsigned((device.idcode >> 12) & 0xFFFF)),
            QString::asprintf("%d", int(device.idcode >> 28)),
            QStringLiteral("DR=%1/%2   IR=%3/%4")
                .arg(position.drBefore)
                .arg(position.drAfter)
                .arg(position.irBefore)
                .arg(position.irAfter),
            QString::number(device.irLength),
            QStringLiteral("0x") + QString::number(device.irCapture, 16)};
}

QString jtagDeviceCountText(int count)
{
    return QStringLiteral("Number Of Devices Found: ") + QString::number(count);
}

QString jtagTotalIRLengthText(int totalIRLength)
{
    return QStringLiteral("Total Instruction Register Length: ") + QString::number(totalIRLength);
}
