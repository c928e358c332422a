#pragma once

#include "script/esclass.h"
#include "script/esvalue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class ESContext;
class ESObject;
class LoadFileInterface;
class MacroTable;
class MemoryRangeList;

// The callbacks through which a target interface reaches its host: progress,
// messages and groups in the build log, questions and choices, cancellation,
// macro expansion, formatting, script running, load files, the terminal and
// the debugger, and the conversion of script values for the methods of the
// "TargetInterface" script object. A target interface never talks to the
// user interface, the project or the script engine directly.
//
// Script arguments are read with their count: a method may be called with
// fewer arguments than it reads, and a missing one reads as undefined.
class TargetInterfaceHelperFunctions
{
public:
    TargetInterfaceHelperFunctions() = default;
    TargetInterfaceHelperFunctions(const TargetInterfaceHelperFunctions &) = delete;
    TargetInterfaceHelperFunctions &operator=(const TargetInterfaceHelperFunctions &) = delete;
    virtual ~TargetInterfaceHelperFunctions();

    // ---- the host's user interface and services

    // The open group's progress: a total of 0 or more becomes its maximum,
    // the value its position (a negative total keeps the maximum).
    virtual void progress(int64_t value, int64_t total, const QString &text, const QString &unit, bool flag) = 0;
    // Each non-empty line of the text becomes one output-log message.
    virtual void message(const QString &text, int kind) = 0;
    virtual void errorMessage(const QString &text) = 0;
    // A yes/no question; true for yes.
    virtual bool askQuestion(const QString &text) = 0;
    // One status item; level 1 an error, 0 a message.
    virtual void reportStatus(const QString &text, int level, bool flag) = 0;
    // A notification no host acts on.
    virtual void reservedNotification();
    // Opens the build-log group that progress reports to; endGroup closes it.
    virtual void beginGroup(const QString &text, int level, bool flag1, bool flag2) = 0;
    virtual void endGroup(const QString &text) = 0;
    // Closes the open group of a step that did not finish: the user
    // cancelled it, or it failed; `text` is its end text as endGroup's
    // (empty: "Cancelled" or "Failed"). The default closes it as endGroup
    // does.
    virtual void endUnfinishedGroup(bool cancelled, const QString &text);
    virtual bool isCancelled() = 0;
    virtual bool differentialDownloadEnabled() = 0;
    // The debugger's value of the expression; 0 when it cannot evaluate it.
    virtual uint32_t evaluateExpression(const QString &text) = 0;
    // A 16-bit (halfword) or 32-bit value from the loaded program image.
    virtual bool readProgramImage(uint64_t address, bool halfword, uint32_t *value) = 0;
    virtual void processEvents() = 0;
    // Runs a script under the context name "Target"; its success.
    virtual bool runScript(const QString &text, const QString &fileName, const QString &name) = 0;
    virtual QStringList evaluateScript(const QString &text, const QString &fileName, const QString &name) = 0;

    // ---- project-bound services

    virtual QString expandMacros(const QString &text) = 0;
    virtual QString expandSystemMacros(const QString &text) = 0;
    // Expands with the "name=value" definitions alone (';'-separated,
    // '\' escapes), neither global nor system macros.
    virtual QString expandMacrosWith(const QString &text, const QString &definitions) = 0;
    // A load file opened by the host (null when it opens none), released
    // with closeLoadFile.
    virtual LoadFileInterface *openLoadFile(const QString &path, uint64_t offset, uint64_t limit) = 0;
    virtual void closeLoadFile(LoadFileInterface *loadFile) = 0;
    virtual QString formatAddress(uint64_t address) = 0;
    virtual QString formatSize(uint32_t bytes) = 0;
    // The chosen item, or an empty text when cancelled.
    virtual QString chooseItem(const QString &title, const QString &label, const QStringList &items) = 0;

    // ---- the debugger's target I/O requests, forwarded

    virtual int debugIORequest(uint32_t a, uint32_t b, void *data) = 0;
    virtual int semihostingRequest(uint32_t a, uint32_t b, void *data) = 0;
    virtual int systemCallRequest(uint32_t a, uint32_t b, void *data) = 0;
    virtual int targetIOReset(uint32_t a, uint32_t b, void *data) = 0;

    // ---- terminal and program image

    // A waiting terminal character, or -1.
    virtual int readTerminalCharacter() = 0;
    virtual void writeTerminal(const QString &text) = 0;
    virtual void addProgramImageRanges(MemoryRangeList &ranges) = 0;

    // ---- script methods and values

    // Publishes a native method on the object; its calls come to the class
    // of the helper functions.
    virtual void defineMethod(ESContext *context, ESObject *object, const char *name, const char *qualifiedName,
                              int argumentCount, int flags, int id, const char *helpText) = 0;
    virtual int methodId(ESObject *function) = 0;
    virtual void resultUndefined(ESValue *result) = 0;
    virtual void resultBoolean(ESValue *result, bool value) = 0;
    virtual void resultUnsigned(ESValue *result, uint32_t value) = 0;
    // The value as a byte array of 8 bytes in the byte order (nonzero: big-endian).
    virtual void resultUnsigned64(ESContext *context, ESValue *result, uint64_t value, int byteOrder) = 0;
    virtual void resultString(ESContext *context, ESValue *result, const QString &text) = 0;
    virtual bool argumentBoolean(ESContext *context, int argumentCount, const ESValue *arguments, int index) = 0;
    // A number as a 32-bit unsigned value; an array as the unsigned value of
    // its bytes in the byte order (at most the 8 least significant, 0 for
    // none); anything else all 64 bits set.
    virtual uint64_t argumentUnsigned(ESContext *context, int argumentCount, const ESValue *arguments, int index,
                                      int byteOrder) = 0;
    virtual uint8_t argumentByte(ESContext *context, int argumentCount, const ESValue *arguments, int index) = 0;
    virtual QString argumentString(ESContext *context, int argumentCount, const ESValue *arguments, int index) = 0;
    virtual void resultByteArray(ESValue *result, ESContext *context, const unsigned char *bytes, int count) = 0;
    virtual std::unique_ptr<unsigned char[]> argumentByteArray(ESContext *context, int argumentCount,
                                                               const ESValue *arguments, int index, int *count) = 0;
    virtual void freeByteArray(std::unique_ptr<unsigned char[]> buffer) = 0;
    virtual void resultUint16Array(ESValue *result, ESContext *context, const uint16_t *values, int count) = 0;
    virtual std::unique_ptr<uint16_t[]> argumentUint16Array(ESContext *context, int argumentCount,
                                                            const ESValue *arguments, int index, int *count) = 0;
    virtual void freeUint16Array(std::unique_ptr<uint16_t[]> buffer) = 0;
    virtual void resultUint32Array(ESValue *result, ESContext *context, const uint32_t *values, int count) = 0;
    virtual std::unique_ptr<uint32_t[]> argumentUint32Array(ESContext *context, int argumentCount,
                                                            const ESValue *arguments, int index, int *count) = 0;
    virtual void freeUint32Array(std::unique_ptr<uint32_t[]> buffer) = 0;

    // Asked before a load file is opened; no host acts on it.
    virtual void beforeOpenLoadFile(const QString &path, uint64_t offset, uint64_t limit);
};

// The project-bound helper functions: macro expansion with the project's
// macro table, formatting, and the conversion of script values. It is also
// the script class "TargetInterface": native methods published through
// defineMethod call back into it. The host-side callbacks stay to the
// host's subclass.
class ProjectTargetInterfaceHelperFunctions : public TargetInterfaceHelperFunctions, public ESClass
{
public:
    // The table is not owned.
    explicit ProjectTargetInterfaceHelperFunctions(MacroTable *macroTable);
    ~ProjectTargetInterfaceHelperFunctions() override;

    QString expandMacros(const QString &text) override;
    QString expandSystemMacros(const QString &text) override;
    QString expandMacrosWith(const QString &text, const QString &definitions) override;
    // Opens nothing.
    LoadFileInterface *openLoadFile(const QString &path, uint64_t offset, uint64_t limit) override;
    void closeLoadFile(LoadFileInterface *loadFile) override;
    // The low 32 bits as eight lower-case hexadecimal digits.
    QString formatAddress(uint64_t address) override;
    // In the size style of the environment settings, unit "B".
    QString formatSize(uint32_t bytes) override;

    // Every method published this way declares one parameter, whatever
    // argumentCount says (scripts have always seen a "length" of 1).
    void defineMethod(ESContext *context, ESObject *object, const char *name, const char *qualifiedName,
                      int argumentCount, int flags, int id, const char *helpText) override;
    int methodId(ESObject *function) override;
    void resultUndefined(ESValue *result) override;
    void resultBoolean(ESValue *result, bool value) override;
    void resultUnsigned(ESValue *result, uint32_t value) override;
    void resultUnsigned64(ESContext *context, ESValue *result, uint64_t value, int byteOrder) override;
    void resultString(ESContext *context, ESValue *result, const QString &text) override;
    bool argumentBoolean(ESContext *context, int argumentCount, const ESValue *arguments, int index) override;
    uint64_t argumentUnsigned(ESContext *context, int argumentCount, const ESValue *arguments, int index,
                              int byteOrder) override;
    uint8_t argumentByte(ESContext *context, int argumentCount, const ESValue *arguments, int index) override;
    QString argumentString(ESContext *context, int argumentCount, const ESValue *arguments, int index) override;
    void resultByteArray(ESValue *result, ESContext *context, const unsigned char *bytes, int count) override;
    std::unique_ptr<unsigned char[]> argumentByteArray(ESContext *context, int argumentCount,
                                                       const ESValue *arguments, int index, int *count) override;
    void freeByteArray(std::unique_ptr<unsigned char[]> buffer) override;
    void resultUint16Array(ESValue *result, ESContext *context, const uint16_t *values, int count) override;
    std::unique_ptr<uint16_t[]> argumentUint16Array(ESContext *context, int argumentCount, const ESValue *arguments,
                                                    int index, int *count) override;
    void freeUint16Array(std::unique_ptr<uint16_t[]> buffer) override;
    void resultUint32Array(ESValue *result, ESContext *context, const uint32_t *values, int count) override;
    std::unique_ptr<uint32_t[]> argumentUint32Array(ESContext *context, int argumentCount, const ESValue *arguments,
                                                    int index, int *count) override;
    void freeUint32Array(std::unique_ptr<uint32_t[]> buffer) override;

    MacroTable *macroTable() const { return m_macroTable; }

private:
    MacroTable *m_macroTable;
};
