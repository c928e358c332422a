#pragma once

#include "debugger/symbolic/lumoradebugger.h"
#include "settings/macros/macrotable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class ElfDwarfBreakpoint;
class ElfDwarfDebuggerDwarfExpressionEvaluator;
class ElfDwarfDebuggerHelpers;
class ElfDwarfFile;
class ElfDwarfFiles;
class ElfFile;
class ElfSymbol;
class Expression;
class TargetInterface;
class XMLDocument;
class XMLElement;

// The layer of a target debugger that knows program images: the ELF files
// loaded with their DWARF information (from the shared file cache, one
// reference per loaded image, most recent first), and the answers to every
// symbol, source-line, variable and expression question drawn from them.
// Memory comes from the target interface's data memory. Run control,
// breakpoints, registers and frames are the concrete debugger's, which also
// makes the expression evaluator and hands it over before the first load.
// Code breakpoints are resolved here from the line table and the symbols
// and handed to the target (elfdwarfbreakpoints.cpp); the concrete debugger
// reports the hits, asking breakpointsAt for the stop address.
//
// The image of an address: the first loaded image (in list order) with a
// loadable segment that has file contents and whose memory span holds the
// address; when none has one and exactly one image is loaded, that image.
class ElfDwarfDebugger : public LumoraDebugger
{
public:
    // `functionSymbolOption` nonzero: global symbols in executable sections
    // count as functions too. Settings, cache and target are not owned.
    ElfDwarfDebugger(StudioWindowDebuggerHelperFunctions *owner, ElfDwarfDebuggerHelpers *settings,
                     ElfDwarfFiles *files, TargetInterface *target, int functionSymbolOption);
    ~ElfDwarfDebugger() override;

    // ---- what the concrete debugger supplies
    virtual bool readFrameRegister(Frame *frame, unsigned number, int size, quint64 &value) = 0;
    virtual bool writeFrameRegister(Frame *frame, unsigned number, int size, quint64 value) = 0;
    // After an image was loaded and made the evaluator's current one.
    virtual void imageLoaded(ElfFile *elf) = 0;
    virtual bool isSupportedMachine(unsigned machine) = 0;

    // Takes the evaluator; loading an image before this throws HException.
    void setEvaluator(std::unique_ptr<ElfDwarfDebuggerDwarfExpressionEvaluator> evaluator);
    ElfDwarfDebuggerDwarfExpressionEvaluator *evaluator() const { return m_evaluator.get(); }

    // ---- program images
    // The options of loading come from the project settings; the limit
    // argument is not used (the project's address limit is).
    void loadSymbols(const Path &image, quint64 loadOffset, quint64 addressLimit) override;
    void unloadSymbols(const Path &image) override;
    QStringList loadFileNames() override;
    // The loaded images' paths, as loadFileNames.
    QStringList loadedFiles() override { return loadFileNames(); }
    QStringList sourceFiles() override;
    bool loadFilesOfSource(const Path &file, QStringList &loadFiles) override;
    void linesWithCode(const QString &loadFile, const Path &file, QList<int> &lines) override;
    QStringList symbolNames(const QString &loadFile, bool functionsOnly) override;

    // ---- symbols and source lines
    bool lineAt(quint64 address, QString &loadFile, Path &file, int &line, quint64 &spanStart,
                quint64 &spanEnd) override;
    int lineOfAddress(quint64 address, QString &loadFile, Path &file) override;
    bool lineStartingAt(quint64 address, Path &file, int &line) override;
    quint64 addressOfLine(const QString &loadFile, const Path &file, int line) override;
    void functionAt(quint64 address, QString &name, quint64 &start) override;
    void dataSymbolAt(quint64 address, QString &name, quint64 &value) override;
    bool labelAt(quint64 address, QString &name) override;
    bool functionDeclarationAt(quint64 address, Path &file, int &line) override;

    // ---- code and listing memory
    bool readCode(quint64 address, bool halfword, unsigned &value) override;
    void loadedRanges(MemoryRangeList &ranges) override;
    bool isReadableAddress(quint64 address) override;
    void setDisassemblyRangeAround(quint64 address) override;
    // Bytes that cannot be read become 0xFE.
    void readMemoryForDisassembly(quint64 address, quint32 count, unsigned char *buffer) override;

    // ---- variables and expressions (ParserException passes out)
    void globals(Frame *frame, VariableListBuilder *builder) override;
    void locals(Frame *frame, VariableListBuilder *builder) override;
    void arguments(Frame *frame, VariableListBuilder *builder) override;
    bool evaluateInto(DebugContext *context, const QString &name, const QString &expression,
                      VariableListBuilder *builder) override;
    bool evaluate(DebugContext *context, const QString &expression, DebugValue &value) override;
    void assign(DebugContext *context, const QString &expression, const DebugValue &value) override;

    // ---- code breakpoints (elfdwarfbreakpoints.cpp)
    // A source line stops at the lowest address of its code in each function
    // that holds some (the first image with code for the line decides); a
    // line without code moves to the next line of the file that has code.
    // Null when neither has any, and for a line below 1.
    DebuggerBreakpoint *setSourceBreakpoint(const QString &loadFile, const Path &file, int line,
                                            const BreakpointOptions &options) override;
    // "0x" and hexadecimal digits: that address; a function symbol's name: its
    // start; any other expression: its value in the context as a code address.
    // Only execution triggers: data triggers throw DebuggerBreakpointFailure.
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *context, const QString &expression,
                                                const BreakpointOptions &options) override;
    // Takes the breakpoint off the target and frees it; null and foreign ones
    // are ignored.
    void deleteBreakpoint(DebuggerBreakpoint *breakpoint) override;
    // End of a debug session: the user's breakpoints leave the target and the
    // lists below (the Breakpoints window forgets its placements without a
    // call) but stay allocated until deleted or destroyed with the debugger,
    // so that a placement still read at that moment reads a live object.
    // The IDE's own start-up breakpoints follow the base's rules.
    void reset() override;
    // The breakpoints held, in creation order, and those that stop at an address.
    QList<ElfDwarfBreakpoint *> breakpoints() const;
    std::set<DebuggerBreakpoint *> breakpointsAt(quint64 address) const;
    // The addresses a breakpoint of the source line stops at, ascending, and
    // the line they are code of (`line` itself or the next line with code).
    QList<quint64> breakpointAddressesOfLine(const QString &loadFile, const Path &file, int line, int &codeLine);

    // ---- what the concrete debugger and the evaluator use
    ElfDwarfFile *imageAt(quint64 address) const;
    // The first image with the path; the most recent one for an empty path.
    ElfDwarfFile *imageOfPath(const QString &path) const;
    ElfDwarfFile *currentImage() const;
    const std::vector<ElfDwarfFile *> &images() const { return m_images; }
    // The source position of an address and its image (null when none).
    ElfDwarfFile *sourcePositionAt(quint64 address, Path &file, int &line, quint64 &spanStart,
                                   quint64 &spanEnd) const;
    // The addresses of a line in the named image, or in each image for an
    // empty name (list order), and the lowest of them (~0 for none).
    QList<quint64> addressesOfLine(const QString &loadFile, const Path &file, int line) const;
    quint64 lowestAddressOfLine(const QString &loadFile, const Path &file, int line) const;
    // The expression parsed in the context; null when it does not parse.
    std::unique_ptr<Expression> parseExpression(DebugContext *context, const QString &expression);
    // A symbol by name in the images (only in the named one when given).
    const ElfSymbol *findSymbol(const QString &name, const QString &loadFile = QString()) const;
    // Whether a read of `count` bytes at the address is refused: the project
    // restricts memory access, the target's data memory has ranges that do
    // not hold the bytes, and no segment of the address's image spans them.
    // A range that wraps past the top of the address space is refused always.
    bool isRestricted(quint64 address, quint64 count);

    bool restrictMemoryAccess();
    QString reservedMemberName();
    QString expandProjectMacros(const MacroMap &macros, const QString &text);
    // The root element of the project's type file; null without one.
    const XMLElement *typeFileRoot() const;
    quint64 threadLocalStorage();
    TargetInterface *targetInterface() const { return m_target; }
    ElfDwarfDebuggerHelpers *projectSettings() const { return m_settings; }

protected:
    // The bytes a code breakpoint covers at an address: on ARM the width of
    // the instruction there (4 in ARM code, 2 or 4 in Thumb code by its first
    // half-word), elsewhere the length the instruction decoder gives (1 when
    // it gives none).
    virtual quint32 codeBreakpointSize(quint64 address);
    // Puts a new breakpoint on the target and takes it off again. A GDB server
    // target gets one entry per address in its breakpoint set (hardware when
    // the options ask for it), inserted whenever it runs; on any other target
    // the breakpoint lives in this debugger, whose run control stops at it.
    virtual void placeOnTarget(ElfDwarfBreakpoint &breakpoint);
    virtual void removeFromTarget(ElfDwarfBreakpoint &breakpoint);

private:
    void releaseAll();
    QList<quint64> codeAddressesOfLine(const QString &loadFile, const Path &file, int line);
    ElfDwarfBreakpoint *addBreakpoint(std::unique_ptr<ElfDwarfBreakpoint> breakpoint);
    quint64 expressionAddress(DebugContext *context, const QString &expression);
    // The data memory's ranges when the project restricts access and the
    // target has ranges; null when nothing is restricted.
    const MemoryRangeList *restrictingRanges();
    bool isRestrictedBy(const MemoryRangeList *ranges, quint64 address, quint64 count) const;
    bool segmentSpans(const ElfDwarfFile &image, quint64 address, quint64 count) const;

    ElfDwarfFiles *m_files;
    std::vector<ElfDwarfFile *> m_images; // most recent first; one cache reference each
    std::unique_ptr<ElfDwarfDebuggerDwarfExpressionEvaluator> m_evaluator;
    int m_functionSymbolOption;
    std::unique_ptr<XMLDocument> m_typeFile;
    ElfDwarfDebuggerHelpers *m_settings;
    TargetInterface *m_target;
    std::vector<std::unique_ptr<ElfDwarfBreakpoint>> m_breakpoints;
    std::vector<std::unique_ptr<ElfDwarfBreakpoint>> m_endedBreakpoints; // of sessions that ended
};
