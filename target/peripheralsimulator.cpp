#include "target/peripheralsimulator.h"

#include "project/propertyclass.h"
#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esnativeerror.h"
#include "script/esnativeglobal.h"
#include "script/esobject.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "target/targetinterface.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr const char *group = "Simulator Options";

constexpr const char *peripheralFileHelp =
    "JavaScript file that simulates peripherals which contains the following functions: <ul>  "
    "<li><b>reset()</b> &#8212; this is called on reset and should reset all state.</li>  "
    "<li><b>pollForInterrupts(elapsedCycleCount)</b> &#8212; this is called to check    for interrupts. It is "
    "passed the elapsed number of cycles since the last time    it was called. It should return -1 if no "
    "interrupt is outstanding or the interrupt    number if an interrupt is outstanding.</li>  "
    "<li><b>loadPeripheral(address, size, debug)</b> &#8212; this is called when a memory read    is made to the "
    "peripheral memory region and should return a value.    The address and size of the memory access are "
    "supplied as the first two parameters.    If the access is for debug purposes the third parameter is set to "
    "1.</li>  <li><b>storePeripheral(address, size, value)</b> &#8212; this is called when a memory    write is "
    "made to the peripheral memory region.</li></ul>";

QString hex(uint32_t value)
{
    return QString::number(value, 16);
}

// The text of a value; a conversion that throws gives a fixed text.
QString textOf(ESContext *context, const ESValue &value)
{
    try {
        return context->toString(value);
    } catch (const ESException &) {
        return QStringLiteral("(a value without a text)");
    }
}

[[noreturn]] void throwScriptError(ESContext *context, const ESValue &thrown)
{
    ESNativeError *errors = context->errorClass();
    if (errors && context->hasPrototype(errors->prototype(), thrown)) {
        ESObject *error = thrown.objectValue();
        const ESValue message = error->objectClass->get(context, error, esIntern(QStringLiteral("message")));
        throw HException(textOf(context, message));
    }
    throw HException(QStringLiteral("Uncaught exception: ") + textOf(context, thrown));
}

} // namespace

PeripheralSimulator::PeripheralSimulator(TargetInterface *target, const QString &defaultPeripheralFile)
    : m_target(target),
      m_peripheralFile(std::make_unique<PropertyClass>(
          QStringLiteral("peripheralFile"), PropertyClass::FileName, QString(), QLatin1String(group),
          QStringLiteral("Peripheral File"), QLatin1String(peripheralFileHelp), defaultPeripheralFile, 0)),
      m_enablePeripheralFile(std::make_unique<PropertyClass>(
          QStringLiteral("enablePeripheralFile"), QString(), QLatin1String(group),
          QStringLiteral("Enable Peripheral File"), QStringLiteral("Enable JavaScript simulation of peripherals."),
          false, 0)),
      m_interruptPollInterval(std::make_unique<PropertyClass>(
          QStringLiteral("interruptPollInterval"), PropertyClass::Integer, 0, 1000, QString(), QLatin1String(group),
          QStringLiteral("Interrupt poll interval"), QStringLiteral("Poll for interrupts every N cycles."), 100,
          QString(), QString(), 0))
{
}

PeripheralSimulator::~PeripheralSimulator() = default;

uint32_t PeripheralSimulator::interruptPollInterval()
{
    const QString text = m_target->projectPropertyValue(m_interruptPollInterval.get(), false, QString());
    bool ok = false;
    const uint32_t value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

void PeripheralSimulator::load(const QString &connection)
{
    // Without a bound project the value is empty: off as well.
    const QString enabled = m_target->projectPropertyValue(m_enablePeripheralFile.get(), false, QString());
    if (enabled.isEmpty() || enabled == QLatin1String("No")) {
        m_context.reset();
        return;
    }
    const QString fileName = m_target->projectPropertyValue(m_peripheralFile.get(), true, QString());
    m_context.reset(ESContext::create());
    addToContext(m_context.get());
    m_elapsedCycles = 0;
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (readRegularFile(fileName, bytes).isEmpty()) {
        bytes.removeIf([](char c) { return c == '\r'; });
        const QString text = QString::fromUtf8(bytes) + QLatin1Char('\n');
        m_context->nativeGlobal()->addLoadPath(QFileInfo(fileName).absolutePath());
        evaluate(text);
    }
    // The text goes in as a string value, whatever characters it holds.
    evaluate(QStringLiteral("connect(%1)\n").arg(stringLiteral(connection)));
}

void PeripheralSimulator::close()
{
    m_context.reset();
}

void PeripheralSimulator::reset()
{
    evaluate(QStringLiteral("reset()\n"));
}

uint32_t PeripheralSimulator::pollForInterrupts(uint32_t elapsedCycleCount)
{
    return evaluate(QStringLiteral("pollForInterrupts(0x%1)\n").arg(hex(elapsedCycleCount)));
}

uint32_t PeripheralSimulator::loadPeripheral(uint32_t address, uint32_t size, bool debug)
{
    return evaluate(QStringLiteral("loadPeripheral(0x%1, 0x%2, %3)\n")
                        .arg(hex(address), hex(size), debug ? QStringLiteral("true") : QStringLiteral("false")));
}

void PeripheralSimulator::storePeripheral(uint32_t address, uint32_t size, uint32_t value)
{
    evaluate(QStringLiteral("storePeripheral(0x%1, 0x%2, 0x%3)\n").arg(hex(address), hex(size), hex(value)));
}

uint32_t PeripheralSimulator::evaluate(const QString &text)
{
    ESContext *context = m_context.get();
    if (!context)
        return NoAnswer;
    try {
        const ESCompletion completion = context->evaluate(QString(), text);
        if (completion.type == ESCompletion::Throw)
            throwScriptError(context, completion.value);
        if (completion.value.isUndefined())
            return NoAnswer;
        return context->toUint32(completion.value);
    } catch (const ESException &e) {
        // A result whose conversion to a number throws.
        throwScriptError(context, e.value);
    } catch (const ESFatalError &e) {
        throw HException(e.message);
    }
}

QString PeripheralSimulator::stringLiteral(const QString &text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            literal += QLatin1Char('\\') + c;
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            literal += c;
        else
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return literal + QLatin1Char('"');
}
