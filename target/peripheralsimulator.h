#pragma once

#include "target/builtinscript.h"

#include <QString>

#include <cstdint>
#include <memory>

class ESContext;
class PropertyClass;
class TargetInterface;

// Simulated peripherals of a simulated target: a JavaScript file chosen in
// the project is loaded into the simulator's own script context, and every
// peripheral event of the simulated processor (reset, interrupt poll,
// peripheral read and write) becomes a call of one of its functions whose
// numeric result is the answer. The project properties "peripheralFile",
// "enablePeripheralFile" and "interruptPollInterval" of the target's bound
// project configure it.
//
// A call answers 205 (0xCD) while the simulation is off or when the
// function returns undefined; other results are cut to 32 bits (-1 gives
// 0xFFFFFFFF). A script error surfaces as HException: the message of an
// Error object, "Uncaught exception: " and the text of any other thrown
// value, or the text of an internal error of the engine.
class PeripheralSimulator : public BuiltinScript
{
public:
    static constexpr uint32_t NoAnswer = 205;

    // The target is not owned; its bound project holds the property values.
    PeripheralSimulator(TargetInterface *target, const QString &defaultPeripheralFile);
    ~PeripheralSimulator() override;

    bool isActive() const { return m_context != nullptr; }
    // "interruptPollInterval" as a decimal number, 0 when it is not one.
    uint32_t interruptPollInterval();

    // With "enablePeripheralFile" not "No": a fresh context with "Script"
    // and "WScript", the peripheral file run in it (a file that cannot be
    // opened is skipped), then its function connect called with the
    // connection text as a string. Otherwise the simulation stays off.
    void load(const QString &connection);
    void close();

    void reset();
    uint32_t pollForInterrupts(uint32_t elapsedCycleCount);
    uint32_t loadPeripheral(uint32_t address, uint32_t size, bool debug);
    void storePeripheral(uint32_t address, uint32_t size, uint32_t value);

    ESContext *context() const { return m_context.get(); }
    int elapsedCycles() const { return m_elapsedCycles; }
    const PropertyClass *peripheralFileProperty() const { return m_peripheralFile.get(); }
    const PropertyClass *enablePeripheralFileProperty() const { return m_enablePeripheralFile.get(); }
    const PropertyClass *interruptPollIntervalProperty() const { return m_interruptPollInterval.get(); }

    // The text as a double-quoted script string literal: quotes, backslashes
    // and every character outside printable ASCII escaped.
    static QString stringLiteral(const QString &text);

private:
    uint32_t evaluate(const QString &text);

    std::unique_ptr<ESContext> m_context;
    int m_elapsedCycles = 0;
    TargetInterface *m_target;
    std::unique_ptr<PropertyClass> m_peripheralFile;
    std::unique_ptr<PropertyClass> m_enablePeripheralFile;
    std::unique_ptr<PropertyClass> m_interruptPollInterval;
};
