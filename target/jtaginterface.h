#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class ESContext;
class ESObject;
class ESValue;
class QDomDocument;
class StandardProjectSystem;
class TargetInterface;
class TargetInterfaceHelperFunctions;

// One device of a JTAG scan chain; a chain lists them in shift order, the
// device nearest TDO first.
struct JTAGDeviceInfo
{
    QString name;          // from the device list; empty when it does not name the device
    QString manufacturer;  // from the device list, else "0x%03x" of the JEDEC code
    uint32_t idcode = 0;   // 0: the device has no IDCODE register
    int type = 10;         // TargetJTAGInterface::DeviceType
    int irAfter = 0;       // instruction register bits of the devices after this one
    int irBefore = 0;      // and before it
    int irLength = 0;
    bool irLengthGuessed = false;  // worked out from the captured bits
    uint32_t irCapture = 0;        // what the instruction register captured, bit 0 first
    int devicesAfter = 0;
    int index = 0;                 // position in the chain
};

// The JTAG side of a target interface whose probe drives the JTAG signals:
// such a kind derives from TargetInterface and from this class, and other
// parts reach it by a dynamic cast. A probe supplies the primitives (device
// selection, the scan buffer, IR and DR scans, TMS, TDI, TCK and TDO); the
// class builds TAP resets, measures and explores a scan chain, identifies
// devices from the installation's "targets/devices.xml", reads the chain
// padding properties and publishes the primitives as script methods.
//
// The device list: "device" elements with the hexadecimal attributes
// "idcode" and "mask" (missing or empty: all 32 bits), the type text "type"
// and an optional decimal "irlen", the element's text being the device
// name; "manufacturer" elements with the hexadecimal JEDEC code "code" and
// the name as text. The list is read on every question.
class TargetJTAGInterface
{
public:
    enum DeviceType {
        AVR = 0,
        AVRX,
        ARM7,
        ARM9,
        ARM10,
        ARM11,
        ADIv5,
        XSCALE,
        XSCALE2,
        Feroceon,
        OtherDevice,
    };
    // The largest scan buffer the measurements use.
    static constexpr uint32_t MaximumScanBits = 8192;
    static constexpr int MaximumDevices = 256;

    // The target is not owned.
    explicit TargetJTAGInterface(TargetInterface *target);
    TargetJTAGInterface(const TargetJTAGInterface &) = delete;
    TargetJTAGInterface &operator=(const TargetJTAGInterface &) = delete;
    virtual ~TargetJTAGInterface();

    // ---- what a probe implements

    virtual bool canExploreScanChain();
    // Whether the probe can debug a device of the kind (DeviceType) the
    // chain explorer found; every kind in the base.
    virtual bool isSupportedDevice(int deviceType);
    virtual void resetTAP();
    virtual void selectDevice(uint32_t irPre, uint32_t irPost, uint32_t drPre, uint32_t drPost) = 0;
    virtual uint32_t scanBufferBits();
    // Buffer bits lsb to msb (inclusive) from data, bit 0 first.
    virtual void packScanChain(uint32_t data, uint32_t lsb, uint32_t msb) = 0;
    virtual uint32_t unpackScanChain(uint32_t lsb, uint32_t msb) = 0;
    virtual void fillScanChain(bool value, uint32_t lsb, uint32_t msb) = 0;
    // Shifts `length` buffer bits (bit 0 first) through the instruction or
    // data register, the bits coming out replacing them; `count` times.
    virtual void scanIR(uint32_t length, uint32_t count) = 0;
    virtual void scanDR(uint32_t length, uint32_t count) = 0;
    virtual void setTMS(uint32_t value) = 0;
    virtual void setTDI(uint32_t value) = 0;
    virtual uint32_t getTDO() = 0;
    virtual void clockTCK() = 0;
    virtual void cycleTCK(uint32_t n);
    virtual void setTCK(bool value);
    virtual void goTestLogicReset();
    virtual void goRunTestIdle();
    // Around a group of scans.
    virtual void beginScans();
    virtual void endScans();

    // ---- chains and devices

    // The bits of the instruction registers (or the data registers) in the
    // chain: zeros then ones shifted through once, counting the zeros that
    // come out before the first one; 0 when none comes back.
    uint32_t measureChainLength(bool instructionRegister);
    // Measures, reads the IDCODEs and captures the instruction registers;
    // the devices found (at most MaximumDevices). Lengths the device list
    // gives are kept within the measured chain.
    int exploreScanChain(std::vector<JTAGDeviceInfo> &devices, int &totalIRLength);
    // Fills the type, name, manufacturer and instruction register length
    // (-1 when neither the list nor the type gives one) of the IDCODE;
    // whether the device list names it.
    bool identifyDevice(uint32_t idcode, int &type, QString &name, QString &manufacturer, int &irLength);
    // Whether the first listed device matching the IDCODE has the type;
    // otherwise `message` says what was found.
    bool verifyDevice(uint32_t idcode, const QString &expectedType, QString &message);

    // ---- chain padding properties

    // The four padding definitions, pre-IR, post-IR, pre-DR, post-DR.
    static void registerChainProperties(StandardProjectSystem *system);
    // The padding values of the target's bound project as decimal numbers
    // (0 when a value is not one).
    uint32_t irBitsBefore();
    uint32_t irBitsAfter();
    uint32_t drBitsBefore();
    uint32_t drBitsAfter();

    // ---- script methods

    // Publishes the eleven primitives on the object through the helper
    // functions of the target.
    void registerScriptMethods(TargetInterface *target, ESContext *context, ESObject *object);
    // Runs the method of the function object; false when it is none of
    // them. The bit ranges of packScanChain, unpackScanChain and
    // fillScanChain must lie in the scan buffer with lsb <= msb, else
    // HException.
    bool callScriptMethod(TargetInterfaceHelperFunctions *helper, ESContext *context, ESObject *function,
                          int argumentCount, ESValue *arguments);

    // The device type of a type text ("ARM7"), OtherDevice when unknown,
    // and the instruction register length a type implies (-1: none).
    static int deviceType(const QString &text);
    static int defaultIRLength(int type);

    TargetInterface *target() const { return m_target; }

private:
    uint32_t paddingValue(const char *key);
    void checkScanRange(uint64_t lsb, uint64_t msb);

    TargetInterface *m_target;
};
