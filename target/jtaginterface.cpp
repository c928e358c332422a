/*
 * Implements the probe-independent half of JTAG access on top of a few virtual primitives. Chain
 * exploration resets the TAPs, shifts known patterns through the scan buffer and reads back what
 * comes out, then looks up the IDCODEs in an XML device list to name devices and split the
 * instruction register bits among them. Scripts reach the same primitives through a method table
 * whose ids are dispatched in callScriptMethod. The scan buffer is the shared state: each scan
 * overwrites it, so results must be unpacked before the next fill or scan.
 */
#include "target/jtaginterface.h"

#include "project/propertyclass.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "support/hexception.h"
#include "support/installation.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetpropertydefinitions.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>

#include <algorithm>
#include <optional>

namespace {

// Rows run from AVR to Feroceon in enumerator order. OtherDevice has no row and serves as the end
// bound, so a new type needs both an enumerator before it and a row at the same place.
struct DeviceTypeRow
{
    const char *text;
    int irLength;  // -1: none implied
};

// Indexed by TargetJTAGInterface::DeviceType.
constexpr DeviceTypeRow deviceTypes[] = {
    {"AVR", -1},   {"AVRX", -1},   {"ARM7", 4},     {"ARM9", 4},      {"ARM10", -1},
    {"ARM11", 5},  {"ADIv5", 4},   {"XSCALE", -1},  {"XSCALE2", -1},  {"Feroceon", -1},
};

// These ids are handed to the helper with each table row and come back from methodId, so a new
// method needs an id, a row and a case in callScriptMethod.
enum ScriptMethod {
    SelectDevice = 1000,
    PackScanChain,
    UnpackScanChain,
    FillScanChain,
    ScanIR,
    ScanDR,
    SetTMS,
    SetTDI,
    GetTDO,
    CycleTCK,
    SetTCK,
};

struct ScriptMethodRow
{
    const char *name;
    const char *qualifiedName;
    int argumentCount;
    int id;
    const char *help;
};

constexpr ScriptMethodRow scriptMethods[] = {
    {"selectDevice", "TargetJTAGInterface.prototype.selectDevice", 4, SelectDevice,
     "<b>TargetInterface.selectDevice(irPre, irPost, drPre, drPost)</b> sets the instruction and data register "
     "(number of devices) pre and post bits."},
    {"packScanChain", "TargetJTAGInterface.prototype.packScanChain", 3, PackScanChain,
     "<b>TargetInterface.packScanChain(data, lsb, msb)</b> packs data from lsb (least significant bit) to msb "
     "(most significant bit) into internal buffer."},
    {"unpackScanChain", "TargetJTAGInterface.prototype.unpackScanChain", 2, UnpackScanChain,
     "<b>TargetInterface.unpackScanChain(lsb, msb)</b> unpacks data from lsb (least significant bit) to msb "
     "(most significant bit) from internal buffer and returns the result."},
    {"fillScanChain", "TargetJTAGInterface.prototype.fillScanChain", 3, FillScanChain,
     "<b>TargetInterface.fillScanChain(bool, lsb, msb)</b> sets bits from lsb (least significant bit) to msb "
     "(most significant bit) in internal buffer to bool value."},
    {"scanIR", "TargetJTAGInterface.prototype.scanIR", 2, ScanIR,
     "<b>TargetInterface.scanIR(length, count)</b> scans length bits from the internal buffer into the "
     "instruction register and puts the result into the internal buffer (count specifies the number of times "
     "the function is done)."},
    {"scanDR", "TargetJTAGInterface.prototype.scanDR", 2, ScanDR,
     "<b>TargetInterface.scanDR(length, count)</b> scans length bits from the internal buffer into the data "
     "register and puts the result into the internal buffer (count specifies the number of times the function "
     "is done)."},
    {"cycleTCK", "TargetJTAGInterface.prototype.cycleTCK", 1, CycleTCK,
     "<b>TargetInterface.cycleTCK(n)</b> provide n TCK clock cycles."},
    {"setTCK", "TargetJTAGInterface.prototype.setTCK", 1, SetTCK,
     "<b>TargetInterface.setTCK(n)</b> clear/set TCK signal."},
    {"setTMS", "TargetJTAGInterface.prototype.setTMS", 1, SetTMS,
     "<b>TargetInterface.setTMS(v)</b> clear/set TMS signal."},
    {"setTDI", "TargetJTAGInterface.prototype.setTDI", 1, SetTDI,
     "<b>TargetInterface.setTDI(v)</b> clear/set TDI signal."},
    {"getTDO", "TargetJTAGInterface.prototype.getTDO", 0, GetTDO,
     "<b>TargetInterface.getTDO()</b> return the TDO signal."},
};

// The order is fixed by the accessors below, which pick entries by index: IR before, IR after, DR
// before, DR after.
constexpr const char *paddingKeys[] = {"arm_linker_jtag_pad_pre_ir", "arm_linker_jtag_pad_post_ir",
                                       "arm_linker_jtag_pad_pre_dr", "arm_linker_jtag_pad_post_dr"};

// A 32-bit hexadecimal number with an optional "0x"; nothing else.
std::optional<uint32_t> hexNumber(QString text)
{
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    // A bare "0x" is empty by now and fails. Nine or more digits fail even with leading zeros, so
    // the shifts below never push a bit out.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (const QChar c : text) {
        const int digit = c.isDigit() ? c.unicode() - '0'
                          : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | uint32_t(digit);
    }
    return value;
}

// A non-negative decimal number below 2^31; nothing else.
std::optional<int> decimalNumber(const QString &text)
{
    // Nine digits reach at most 999999999, which fits an int, so the loop needs no overflow test.
    // A ten-digit text is refused whatever its value.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        // QChar::isDigit also accepts the digits of other scripts; the second test leaves only 0
        // to 9.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// The device list of the installation; an empty document when it is
// missing or does not parse.
QDomDocument readDeviceList()
{
    QDomDocument document;
    QFile file(installDirectory().toString() + QStringLiteral("/targets/devices.xml"));
    // Returning a fresh document drops whatever a failed parse left behind. Callers then find no
    // elements and treat the device as unknown instead of failing.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QDomDocument();
    return document;
}

QString firstText(const QDomElement &element)
{
    // Only direct children count; text inside a nested element is not found.
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.isText())
            return node.toText().data();
    return QString();
}

// The first "device" element that matches the IDCODE, or a null element.
QDomElement matchingDevice(const QDomDocument &list, uint32_t idcode)
{
    const QDomNodeList devices = list.elementsByTagName(QStringLiteral("device"));
    for (int i = 0; i < devices.count(); ++i) {
        const QDomElement device = devices.at(i).toElement();
        const QString maskText = device.attribute(QStringLiteral("mask"));
        // A missing mask means a full comparison, but a mask that is present and unreadable makes
        // the entry unusable.
        const std::optional<uint32_t> mask = maskText.isEmpty() ? 0xFFFFFFFFu : hexNumber(maskText);
        const std::optional<uint32_t> listed = hexNumber(device.attribute(QStringLiteral("idcode")));
        // Only the scanned code is masked, so a listed code with bits outside its own mask never
        // matches. With mask 0x0FFFFFFF, 0x4BA00477 becomes 0x0BA00477 and matches that listed
        // code whatever the version. Entries without a name are passed over.
        if (mask && listed && !firstText(device).isEmpty() && (idcode & *mask) == *listed)
            return device;
    }
    return QDomElement();
}

// Takes bits 1 to 11; bit 0 is the fixed one of an IDCODE. 0x4BA00477 gives 0x23B.
uint32_t manufacturerCode(uint32_t idcode)
{
    return (idcode >> 1) & 0x7FF;
}

} // namespace

TargetJTAGInterface::TargetJTAGInterface(TargetInterface *target) : m_target(target) {}

TargetJTAGInterface::~TargetJTAGInterface() = default;

bool TargetJTAGInterface::canExploreScanChain()
{
    return true;
}

bool TargetJTAGInterface::isSupportedDevice(int)
{
    return true;
}

// After the reset, a device with an IDCODE register has it selected and the others are in BYPASS,
// which the IDCODE scan in exploreScanChain depends on.
void TargetJTAGInterface::resetTAP()
{
    goTestLogicReset();
    goRunTestIdle();
}

uint32_t TargetJTAGInterface::scanBufferBits()
{
    return MaximumScanBits;
}

void TargetJTAGInterface::cycleTCK(uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        clockTCK();
}

// Does nothing unless a probe overrides it, so the script method setTCK is accepted without effect
// there; clocking goes through clockTCK.
void TargetJTAGInterface::setTCK(bool) {}

void TargetJTAGInterface::goTestLogicReset()
{
    // Five clocks with TMS high reach Test-Logic-Reset from any TAP state, and a sixth stays
    // there. TMS is left high, so goRunTestIdle must lower it before the next clock.
    setTMS(1);
    cycleTCK(6);
}

void TargetJTAGInterface::goRunTestIdle()
{
    // One clock with TMS low moves from Test-Logic-Reset to Run-Test/Idle, so this belongs right
    // after a reset.
    setTMS(0);
    clockTCK();
}

void TargetJTAGInterface::beginScans() {}

void TargetJTAGInterface::endScans() {}

// Works for chains shorter than half the usable buffer, 4095 bits at most. As a side effect an IR
// scan leaves the captured bits at the bottom of the buffer and ones in the instruction registers,
// and exploreScanChain uses both.
uint32_t TargetJTAGInterface::measureChainLength(bool instructionRegister)
{
    // A buffer of less than two bits cannot hold both patterns, and half - 1 below would wrap
    // around.
    const uint32_t half = std::min(scanBufferBits(), MaximumScanBits) / 2;
    if (half == 0)
        return 0;
    fillScanChain(false, 0, half - 1);
    fillScanChain(true, half, 2 * half - 1);
    if (instructionRegister)
        scanIR(2 * half, 1);
    else
        scanDR(2 * half, 1);
    // The search starts at half because lower positions can hold captured ones. A chain of 9 bits
    // delays the first shifted-in one from position 4096 to 4105, giving 9.
    for (uint32_t position = half; position < 2 * half; ++position)
        if (unpackScanChain(position, position) & 1)
            return position - half;
    return 0;
}

// Works in three passes, each starting from a TAP reset: measure the chain, read the IDCODEs, then
// capture the instruction registers again to divide their bits. The device count comes from the
// first pass, where each device in BYPASS adds one data register bit.
int TargetJTAGInterface::exploreScanChain(std::vector<JTAGDeviceInfo> &devices, int &totalIRLength)
{
    devices.clear();
    // Leaves the scan group open so that the data register measurement can follow in it; the
    // caller must call endScans.
    const auto measureInstructionRegisters = [this] {
        beginScans();
        resetTAP();
        return measureChainLength(true);
    };
    totalIRLength = int(measureInstructionRegisters());
    // No reset between: the instruction registers hold ones (bypass).
    // Every device gets 32 bits of the IDCODE scan.
    const uint32_t deviceLimit = std::min<uint32_t>(MaximumDevices, std::min(scanBufferBits(), MaximumScanBits) / 32);
    // A full 8192-bit buffer allows 256 devices, a 1024-bit one only 32.
    const uint32_t deviceCount = std::min(measureChainLength(false), deviceLimit);
    endScans();
    // An empty result still leaves the measured totalIRLength with the caller.
    if (deviceCount == 0)
        return 0;

    beginScans();
    resetTAP();
    // This is the most the devices can deliver. Those in BYPASS give one bit instead of 32, so the
    // walk below cannot run past the scanned bits.
    const uint32_t idcodeBits = 32 * deviceCount;
    fillScanChain(false, 0, idcodeBits - 1);
    scanDR(idcodeBits, 1);
    // The buffer is unpacked after endScans, here and in the last pass, so an override must leave
    // its contents alone.
    endScans();
    uint32_t position = 0;
    for (uint32_t i = 0; i < deviceCount; ++i) {
        JTAGDeviceInfo device;
        // An IDCODE starts with a one, while a BYPASS register captures a zero. A chain of IDCODE,
        // BYPASS, IDCODE therefore uses bits 0 to 31, bit 32 and bits 33 to 64.
        if (unpackScanChain(position, position) & 1) {
            device.idcode = unpackScanChain(position, position + 31);
            position += 32;
        } else {
            position += 1;
        }
        devices.push_back(device);
    }

    // The captured instruction registers, device 0 from bit 0.
    measureInstructionRegisters();
    endScans();
    const uint32_t total = uint32_t(totalIRLength);
    // The bound matters because bits from total upward are the shifted-in pattern, not captures.
    const auto capturedOne = [this, total](uint32_t bit) { return bit < total && (unpackScanChain(bit, bit) & 1); };

    // Sums the lengths already given out. It never exceeds totalIRLength, since each length is
    // clamped to what remains, and std::clamp needs that remainder to be non-negative.
    int irBefore = 0;
    for (uint32_t i = 0; i < deviceCount; ++i) {
        JTAGDeviceInfo &device = devices[i];
        identifyDevice(device.idcode, device.type, device.name, device.manufacturer, device.irLength);
        if (device.irLength < 0) {
            device.irLengthGuessed = true;
            // The last device takes all that remains, so no search is needed.
            if (i + 1 == deviceCount) {
                device.irLength = totalIRLength - irBefore;
            } else {
                // Instruction registers capture 01 in their two lowest bits, so the next one found
                // is taken as the start of the next device. Captures 1, 0, 0, 0, 1 from bit 0 give
                // length 4. A one higher up in the same register would end it early, so the length
                // stays a guess.
                uint32_t next = uint32_t(irBefore) + 1;
                while (next < total && !capturedOne(next))
                    ++next;
                // Without a further one the register runs to the end of the chain. When no bits
                // are left, next starts at total + 1 and the minimum brings the length to 0.
                device.irLength = int(std::min(next, total)) - irBefore;
            }
        }
        // A listed length never reaches past the measured chain.
        device.irLength = std::clamp(device.irLength, 0, totalIRLength - irBefore);
        device.irCapture = 0;
        for (int h = 0; h < device.irLength; ++h)
            if (capturedOne(uint32_t(irBefore + h)))
                device.irCapture |= 1u << (h % 32);
        device.index = int(i);
        device.devicesAfter = int(deviceCount - 1 - i);
        // With lengths 4 and 5, device 0 gets irBefore 0 and irAfter 5, and device 1 gets 4 and 0.
        device.irBefore = irBefore;
        device.irAfter = totalIRLength - irBefore - device.irLength;
        irBefore += device.irLength;
    }
    return int(deviceCount);
}

// The name is written only when the list has the device, so callers should pass an empty one. The
// manufacturer is looked up separately and can be found for an unlisted device.
bool TargetJTAGInterface::identifyDevice(uint32_t idcode, int &type, QString &name, QString &manufacturer,
                                         int &irLength)
{
    type = OtherDevice;
    irLength = -1;
    const uint32_t code = manufacturerCode(idcode);
    // Stands unless a listed maker matches, for example "0x23b".
    manufacturer = QStringLiteral("0x%1").arg(code, 3, 16, QLatin1Char('0'));
    const QDomDocument list = readDeviceList();
    const QDomElement device = matchingDevice(list, idcode);
    if (!device.isNull()) {
        name = firstText(device);
        type = deviceType(device.attribute(QStringLiteral("type")));
        irLength = defaultIRLength(type);
        // A readable "irlen" beats the length implied by the type: an ARM7 entry with "5" gives 5,
        // while a missing or malformed one keeps 4.
        if (const std::optional<int> listed = decimalNumber(device.attribute(QStringLiteral("irlen"))))
            irLength = *listed;
    }
    const QDomNodeList makers = list.elementsByTagName(QStringLiteral("manufacturer"));
    for (int i = 0; i < makers.count(); ++i) {
        const QDomElement maker = makers.at(i).toElement();
        // An unreadable code is an empty optional, which never equals a number, so such entries
        // are skipped.
        if (hexNumber(maker.attribute(QStringLiteral("code"))) == code) {
            manufacturer = firstText(maker);
            break;
        }
    }
    return !device.isNull();
}

// Leaves the message untouched on success. The types are compared as exact text, not through
// deviceType, so a type that has no enumerator can still be verified.
bool TargetJTAGInterface::verifyDevice(uint32_t idcode, const QString &expectedType, QString &message)
{
    const QDomElement device = matchingDevice(readDeviceList(), idcode);
    const QString idcodeText = QStringLiteral("0x%1").arg(idcode, 8, 16, QLatin1Char('0'));
    if (device.isNull()) {
        message = QStringLiteral("Expected %1 found IDCODE %2").arg(expectedType, idcodeText);
        return false;
    }
    const QString found = device.attribute(QStringLiteral("type"));
    if (found == expectedType)
        return true;
    message = QStringLiteral("Expected %1 found %2 IDCODE %3").arg(expectedType, found, idcodeText);
    return false;
}

void TargetJTAGInterface::registerChainProperties(StandardProjectSystem *system)
{
    // Uses the same keys and name mapping as paddingValue, so what is registered here is what the
    // accessors read.
    for (const char *key : paddingKeys)
        system->registerProperty(targetPropertyDefinition(QLatin1String(key)), false, 0);
}

uint32_t TargetJTAGInterface::paddingValue(const char *key)
{
    const QString text =
        m_target->projectPropertyValue(targetPropertyDefinition(QLatin1String(key)), false, QString());
    // Only plain decimal text counts: "12" gives 12, while an empty text, "-1" or "0x10" gives 0.
    return uint32_t(decimalNumber(text).value_or(0));
}

uint32_t TargetJTAGInterface::irBitsBefore()
{
    return paddingValue(paddingKeys[0]);
}

uint32_t TargetJTAGInterface::irBitsAfter()
{
    return paddingValue(paddingKeys[1]);
}

uint32_t TargetJTAGInterface::drBitsBefore()
{
    return paddingValue(paddingKeys[2]);
}

uint32_t TargetJTAGInterface::drBitsAfter()
{
    return paddingValue(paddingKeys[3]);
}

// Goes through the helper functions of the target passed in, not those of m_target.
void TargetJTAGInterface::registerScriptMethods(TargetInterface *target, ESContext *context, ESObject *object)
{
    for (const ScriptMethodRow &row : scriptMethods)
        target->helperFunctions()->defineMethod(context, object, row.name, row.qualifiedName, row.argumentCount, 0,
                                                row.id, row.help);
}

// Compares in 64 bits, before the caller narrows the values; an msb of 0x100000000 would otherwise
// turn into 0 and pass. With the full buffer 8191 is the last valid bit, and lsb equal to msb is a
// one-bit range.
void TargetJTAGInterface::checkScanRange(uint64_t lsb, uint64_t msb)
{
    const uint64_t bits = std::min(scanBufferBits(), MaximumScanBits);
    if (lsb > msb || msb >= bits)
        throw HException(QStringLiteral("scan chain bits %1 to %2 are not within the %3-bit buffer")
                             .arg(lsb)
                             .arg(msb)
                             .arg(bits));
}

// Methods that yield a value store it and return at once; the others break out to the shared
// undefined result at the end. The result calls take the same array as the arguments, so arguments
// are read first.
bool TargetJTAGInterface::callScriptMethod(TargetInterfaceHelperFunctions *helper, ESContext *context,
                                           ESObject *function, int argumentCount, ESValue *arguments)
{
    const auto unsignedArgument = [&](int index) {
        return helper->argumentUnsigned(context, argumentCount, arguments, index, 0);
    };
    switch (helper->methodId(function)) {
    case SelectDevice:
        selectDevice(uint32_t(unsignedArgument(0)), uint32_t(unsignedArgument(1)), uint32_t(unsignedArgument(2)),
                     uint32_t(unsignedArgument(3)));
        break;
    case PackScanChain: {
        const uint64_t data = unsignedArgument(0);
        const uint64_t lsb = unsignedArgument(1);
        const uint64_t msb = unsignedArgument(2);
        // Must come before the narrowing casts and before the probe's buffer is touched.
        checkScanRange(lsb, msb);
        packScanChain(uint32_t(data), uint32_t(lsb), uint32_t(msb));
        break;
    }
    case UnpackScanChain: {
        const uint64_t lsb = unsignedArgument(0);
        const uint64_t msb = unsignedArgument(1);
        checkScanRange(lsb, msb);
        helper->resultUnsigned(arguments, unpackScanChain(uint32_t(lsb), uint32_t(msb)));
        return true;
    }
    case FillScanChain: {
        const bool value = helper->argumentBoolean(context, argumentCount, arguments, 0);
        const uint64_t lsb = unsignedArgument(1);
        const uint64_t msb = unsignedArgument(2);
        checkScanRange(lsb, msb);
        fillScanChain(value, uint32_t(lsb), uint32_t(msb));
        break;
    }
    case ScanIR:
        scanIR(uint32_t(unsignedArgument(0)), uint32_t(unsignedArgument(1)));
        break;
    case ScanDR:
        scanDR(uint32_t(unsignedArgument(0)), uint32_t(unsignedArgument(1)));
        break;
    case SetTMS:
        setTMS(uint32_t(unsignedArgument(0)));
        break;
    case SetTDI:
        setTDI(uint32_t(unsignedArgument(0)));
        break;
    case GetTDO:
        helper->resultUnsigned(arguments, getTDO());
        return true;
    case CycleTCK:
        cycleTCK(uint32_t(unsignedArgument(0)));
        break;
    case SetTCK:
        setTCK(unsignedArgument(0) != 0);
        break;
    default:
        // No result is stored, which leaves the call free for another handler.
        return false;
    }
    helper->resultUndefined(arguments);
    return true;
}

int TargetJTAGInterface::deviceType(const QString &text)
{
    // The match is exact and case-sensitive: "ARM7" gives ARM7, "arm7" gives OtherDevice.
    for (int type = AVR; type < OtherDevice; ++type)
        if (text == QLatin1String(deviceTypes[type].text))
            return type;
    return OtherDevice;
}

int TargetJTAGInterface::defaultIRLength(int type)
{
    // The range test keeps OtherDevice and stray numbers from indexing outside the table. ADIv5
    // gives 4; AVR gives -1 from its row, OtherDevice -1 without one.
    return type >= AVR && type < OtherDevice ? deviceTypes[type].irLength : -1;
}
