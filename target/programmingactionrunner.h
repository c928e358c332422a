#pragma once

#include "target/programmingengine.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class LoadFileInterface;
class TargetInterface;
class TargetMemoryInterface;

// A typed memory range: the start and a length that fits the 32-bit count
// of bytes the target operations take.
struct TypedMemoryRange
{
    uint64_t start = 0;
    uint32_t length = 0;
};

// Evaluates the two texts as constant expressions (the installed evaluator).
// Throws HException "invalid start address" when the start does not
// evaluate, and `lengthError` when the length does not, is above
// 0xFFFFFFFF or reaches past the last 64-bit address.
TypedMemoryRange evaluateTypedMemoryRange(const QString &startText, const QString &lengthText,
                                          const char *lengthError);

// One programming choice of the user: the memory region by name, the
// program file with its format, the address and size texts and the action
// text.
struct ProgrammingRequest
{
    QString memoryName;
    QString fileName;
    QString formatName;
    QString addressText;
    QString sizeText;
    QString action;
};

// What the runner needs of the user interface: the program file, the
// answers after a verify, and the memory windows.
class ProgrammingActionHost
{
public:
    virtual ~ProgrammingActionHost() = default;
    // The program file in the format; null when it cannot be opened.
    virtual std::unique_ptr<LoadFileInterface> openProgramFile(const QString &path, const QString &format) = 0;
    // "Verify Only" found every byte as the file has it.
    virtual void verifyComplete() = 0;
    // A verify found differences: whether the user wants them compared.
    virtual bool askCompareDifferences() = 0;
    // The busy cursor while the differences are collected.
    virtual void setBusy(bool busy) = 0;
    // The differences, file side titled `fileName`, target side `targetTitle`,
    // addresses of `addressDigits` hexadecimal digits.
    virtual void showDifferences(const QString &fileName, const QString &targetTitle,
                                 const std::vector<SectionDifference> &differences, int addressDigits) = 0;
    // An action ended normally: what the memory windows show is stale.
    virtual void invalidateMemoryWindows() = 0;
};

// Carries out one programming action on a target: selects the memory
// region for the time of the action, holds one target access around it
// and runs the steps of the action in a fixed order (erase, lock or
// unlock, erase all, program, verify). The three "All" and the three
// "Range" actions need no file; the others open it, place it at the typed
// load address and check that it fits the region first. An error closes
// the access, ends the host's open log group, clears the selection and
// passes on; the memory windows are then left alone.
class ProgrammingActionRunner
{
public:
    // Neither is owned.
    ProgrammingActionRunner(TargetInterface *target, ProgrammingActionHost *host);

    void run(const ProgrammingRequest &request);

    // The thirteen action texts in the order the dialog offers them.
    static const QStringList &actionTexts();
    // The actions a memory region offers, in that order; a null region
    // offers those that every region offers.
    static QStringList offeredActions(const TargetMemoryInterface *memory);

private:
    void runAction(const ProgrammingRequest &request, TargetMemoryInterface *memory);
    void runRangeAction(const ProgrammingRequest &request, TargetMemoryInterface *memory);
    void runFileAction(const ProgrammingRequest &request, TargetMemoryInterface *memory);
    void verify(const ProgrammingRequest &request, TargetMemoryInterface *memory, LoadFileSections &sections);
    QString targetTitle() const;

    TargetInterface *m_target;
    ProgrammingActionHost *m_host;
};
