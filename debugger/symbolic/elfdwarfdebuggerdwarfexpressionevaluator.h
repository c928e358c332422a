#pragma once

#include "debugger/dwarf/dwarfexpressionevaluator.h"
#include "debugger/expressions/lexer.h"
#include "support/path.h"

#include <cstdint>

class ElfDwarfDebugger;
class ElfDwarfFrame;
class Frame;
class TargetMemoryInterface;
struct DebugContext;

// The expression evaluator of the ELF/DWARF debugger: it answers the DWARF
// evaluator's questions about the target from the debugger it belongs to
// (data, code and third memory of the target interface, registers of the
// context frame, symbols, lines and project settings), and holds the context
// of the next evaluation: frame, scope file and line, and an explicit program
// counter. It is also its own lexer, expanding the program's preprocessor
// macros when the context allows them.
//
// Checked reads (block and text reads of objects) are refused inside
// restricted ranges with "Restricted memory range"; any failure of the check
// or the read becomes "Memory read failure".
class ElfDwarfDebuggerDwarfExpressionEvaluator : public DwarfExpressionEvaluator, public CStyleLexer
{
public:
    ElfDwarfDebuggerDwarfExpressionEvaluator(ElfDwarfDebugger *debugger, bool bigEndian, int wordSize);
    ~ElfDwarfDebuggerDwarfExpressionEvaluator() override;

    using DebugExpressionParser::readRegister;
    using DwarfLocationExpressionEvaluator::readRegister;

    // ---- the context
    // Forgets the last evaluation's objects; a frame of another class counts
    // as none. The frame's image becomes current; the explicit program
    // counter and the scope file are cleared.
    void setFrame(Frame *frame);
    // Frame, then scope and program counter from the context's source line
    // or from the frame's location; answers whether macros may be used.
    bool setContext(const DebugContext &context);
    void setScope(const Path &file, int line);
    void setProgramCounter(std::uint64_t address);
    ElfDwarfFrame *frame() const { return m_frame; }
    bool programCounterSet() const { return m_programCounterSet; }
    const Path &scopeFile() const { return m_scopeFile; }
    int scopeLine() const { return m_scopeLine; }
    bool macrosAllowed() const { return m_macrosAllowed; }

    // ---- the location interpreter's target
    std::uint64_t readWord(std::uint64_t address) override;
    std::uint64_t readRegister(std::uint32_t number) override;
    std::uint64_t readRegisterBytes(std::uint32_t number, std::uint32_t count, std::uint32_t offset) override;
    std::uint64_t entryRegisterValue(std::uint32_t number) override;
    std::uint64_t framePc() override;
    std::uint64_t readMemoryValue(std::uint64_t address, std::uint32_t count) override;
    std::uint64_t threadLocalBase() override;
    std::uint64_t callFrameAddress() override;
    // Below the current file's address limit (or with no limit) the load
    // offset is added.
    std::uint64_t relocateAddress(std::uint64_t address) override;

    // ---- the evaluator's hooks
    void readTargetMemory(std::uint64_t address, std::uint32_t length, unsigned char *buffer) override;
    void writeTargetMemory(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) override;
    std::uint32_t registerNumber(const QString &name) override;
    QString registerText(std::uint32_t registerNumber, std::int32_t size, std::uint32_t offset) override;
    bool hasContext() override;
    std::uint64_t contextPc() override;
    void sourcePosition(QString &path, int &line) override;
    // The project's reserved-member text occurs in the name written in
    // small letters.
    bool hideMember(const QString &name) override;
    bool isReadable(std::uint64_t address) override;
    const XMLElement *templateRoot() override;
    QString expandTemplateText(const QMap<QString, QString> &substitutions, const QString &text) override;
    void reportMessage(const QString &text) override;
    // The macro's definition in the scope file's unit; empty when macros are
    // not allowed, there is no scope file or no such macro.
    QString expandMacro(const QString &name) override;

    // ---- the expression parser's target
    void readMemory(std::uint64_t address, std::uint32_t length, unsigned char *buffer) override;
    void writeMemory(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) override;
    // A zero-terminated text of at most `maximum` characters, checked like a
    // block read and fetched in aligned pieces of at most 4 bytes.
    QString readString(std::uint64_t address, std::uint32_t maximum) override;
    // Code memory, the third memory and data memory, without the check.
    void readSpace2(std::uint64_t address, std::uint32_t length, unsigned char *buffer) override;
    void writeSpace2(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) override;
    void readSpace1(std::uint64_t address, std::uint32_t length, unsigned char *buffer) override;
    void writeSpace1(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) override;
    void readSpace0(std::uint64_t address, std::uint32_t length, unsigned char *buffer) override;
    void writeSpace0(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) override;
    // The context frame's registers through the debugger.
    void readRegister(std::uint32_t number, std::uint32_t length, std::uint32_t offset,
                      unsigned char *buffer) override;
    void writeRegister(std::uint32_t number, std::uint32_t length, std::uint32_t offset,
                       const unsigned char *buffer) override;

private:
    TargetMemoryInterface *dataMemory() const;
    TargetMemoryInterface *codeMemory() const;
    TargetMemoryInterface *otherMemory() const;
    void checkedRead(std::uint64_t address, std::uint32_t length, unsigned char *buffer);
    void checkReadable(std::uint64_t address, std::uint64_t length);

    ElfDwarfDebugger *m_debugger;
    bool m_programCounterSet = false;
    std::uint64_t m_programCounter = 0;
    Path m_scopeFile;
    int m_scopeLine = 0;
    ElfDwarfFrame *m_frame = nullptr;
    bool m_macrosAllowed = false;
};
