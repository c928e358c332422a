#pragma once

#include "target/loadertargetinterface.h"

#include <QByteArray>

#include <memory>

class PropertyClass;
class TargetInterfacePropertyValue;

// How a serial loader target opens its port.
struct SerialLineSettings
{
    QByteArray device;
    unsigned baudRate = 0;
    int dataBits = 0;
    int parity = 0;       // none
    int stopBits = 0;     // one
    int flowControl = 0;  // none
};

// A loader target on a serial port: the properties "port", "baudrate",
// "bits" and "timeout" (group "Serial Port") choose the port and its line
// settings; the line has no parity, one stop bit and no flow control. The
// link's time-out is the interface's fixed 5000 ms: the "timeout" value is
// offered and stored but not applied. Its memory ranges are the memory
// segments of the bound project.
class SerialLoaderTargetInterface : public LoaderTargetInterface
{
public:
    static constexpr const char *KindName = "Serial Loader Target Interface";

    explicit SerialLoaderTargetInterface(TargetInterfaceHelperFunctions *helperFunctions);
    ~SerialLoaderTargetInterface() override;

    // The port (its text in ASCII) and line settings of the property values.
    SerialLineSettings lineSettings() const;
    // An HSerialLink with lineSettings(); throws when the port cannot be opened.
    std::unique_ptr<HDataLink> createDataLink() override;
    // The four serial values, then those of every target interface.
    void propertyValues(PropertyValueList &list) override;
    const MemoryRangeList &memoryRanges() override;

    TargetInterfacePropertyValue *portValue() const { return m_portValue.get(); }
    TargetInterfacePropertyValue *baudRateValue() const { return m_baudRateValue.get(); }
    TargetInterfacePropertyValue *bitsValue() const { return m_bitsValue.get(); }
    TargetInterfacePropertyValue *timeoutValue() const { return m_timeoutValue.get(); }

private:
    // Definitions before their values: the values go first.
    std::unique_ptr<PropertyClass> m_portProperty;
    std::unique_ptr<TargetInterfacePropertyValue> m_portValue;
    std::unique_ptr<PropertyClass> m_baudRateProperty;
    std::unique_ptr<TargetInterfacePropertyValue> m_baudRateValue;
    std::unique_ptr<PropertyClass> m_bitsProperty;
    std::unique_ptr<TargetInterfacePropertyValue> m_bitsValue;
    std::unique_ptr<PropertyClass> m_timeoutProperty;
    std::unique_ptr<TargetInterfacePropertyValue> m_timeoutValue;
};
