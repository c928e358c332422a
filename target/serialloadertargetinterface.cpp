#include "target/serialloadertargetinterface.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "target/hseriallink.h"
#include "target/targetinterfacepropertyvalue.h"

namespace {

const QString serialPort = QStringLiteral("Serial Port");

std::unique_ptr<PropertyClass> rangeProperty(const char *key, const char *title, const char *help, int minimum,
                                             int maximum, int defaultNumber)
{
    return std::make_unique<PropertyClass>(QLatin1String(key), PropertyClass::IntegerRange, minimum, maximum,
                                           QString(), serialPort, QLatin1String(title), QLatin1String(help),
                                           defaultNumber, QString(), QString(), 0);
}

} // namespace

SerialLoaderTargetInterface::SerialLoaderTargetInterface(TargetInterfaceHelperFunctions *helperFunctions)
    : LoaderTargetInterface(KindName, helperFunctions),
      m_portProperty(std::make_unique<PropertyClass>(QStringLiteral("port"), PropertyClass::String, QString(),
                                                     serialPort, serialPort, QStringLiteral("The serial port to use."),
                                                     QStringLiteral("/dev/tty.usbserial"), 0)),
      m_portValue(std::make_unique<TargetInterfacePropertyValue>(this, m_portProperty.get())),
      m_baudRateProperty(rangeProperty("baudrate", "Baud Rate", "The baud rate to use.", 0, 115200, 9600)),
      m_baudRateValue(std::make_unique<TargetInterfacePropertyValue>(this, m_baudRateProperty.get())),
      m_bitsProperty(rangeProperty("bits", "Byte Size", "The number of bits of a byte transmitted and received.",
                                   5, 8, 8)),
      m_bitsValue(std::make_unique<TargetInterfacePropertyValue>(this, m_bitsProperty.get())),
      m_timeoutProperty(rangeProperty("timeout", "Timeout", "The communication timeout value in milliseconds.", 0,
                                      10000, 5000)),
      m_timeoutValue(std::make_unique<TargetInterfacePropertyValue>(this, m_timeoutProperty.get()))
{
}

SerialLoaderTargetInterface::~SerialLoaderTargetInterface() = default;

SerialLineSettings SerialLoaderTargetInterface::lineSettings() const
{
    SerialLineSettings settings;
    settings.device = m_portValue->propertyValue().toLatin1();
    settings.baudRate = m_baudRateValue->propertyValue().toUInt();
    settings.dataBits = m_bitsValue->propertyValue().toInt();
    return settings;
}

std::unique_ptr<HDataLink> SerialLoaderTargetInterface::createDataLink()
{
    const SerialLineSettings settings = lineSettings();
    return std::make_unique<HSerialLink>(settings.device.constData(), settings.baudRate, settings.dataBits,
                                         settings.parity, settings.stopBits, settings.flowControl);
}

void SerialLoaderTargetInterface::propertyValues(PropertyValueList &list)
{
    list.append(m_portValue.get());
    list.append(m_baudRateValue.get());
    list.append(m_bitsValue.get());
    list.append(m_timeoutValue.get());
    LoaderTargetInterface::propertyValues(list);
}

const MemoryRangeList &SerialLoaderTargetInterface::memoryRanges()
{
    return projectMemoryRanges();
}
