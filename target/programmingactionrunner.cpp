#include "target/programmingactionrunner.h"

#include "settings/macros/expressionevaluator.h"
#include "support/hexception.h"
#include "support/memoryrange.h"
#include "support/path.h"
#include "target/loadfile.h"
#include "target/targetaccessscope.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetinterfacepropertyvalue.h"
#include "target/targetmemoryinterface.h"

#include <QScopeGuard>

namespace {

const QString eraseProgramVerify = QStringLiteral("Erase, Program and Verify");
const QString eraseAllProgramVerify = QStringLiteral("Erase All, Program and Verify");
const QString eraseOnly = QStringLiteral("Erase Only");
const QString programOnly = QStringLiteral("Program Only");
const QString verifyOnly = QStringLiteral("Verify Only");
const QString eraseAll = QStringLiteral("Erase All");
const QString eraseRange = QStringLiteral("Erase Range");
const QString lockAll = QStringLiteral("Lock All");
const QString lockSectionsAction = QStringLiteral("Lock");
const QString lockRange = QStringLiteral("Lock Range");
const QString unlockAll = QStringLiteral("Unlock All");
const QString unlockSectionsAction = QStringLiteral("Unlock");
const QString unlockRange = QStringLiteral("Unlock Range");

// Each action with the region capability it needs (null: none).
struct OfferedAction
{
    const QString *text;
    bool (TargetMemoryInterface::*capability)() const;
};

const OfferedAction offeredActionTable[] = {
    {&eraseProgramVerify, &TargetMemoryInterface::canEraseRange},
    {&eraseAllProgramVerify, &TargetMemoryInterface::canEraseAll},
    {&eraseOnly, &TargetMemoryInterface::canEraseRange},
    {&programOnly, nullptr},
    {&verifyOnly, nullptr},
    {&eraseAll, &TargetMemoryInterface::canEraseAll},
    {&eraseRange, &TargetMemoryInterface::canEraseRange},
    {&lockAll, &TargetMemoryInterface::canLockAll},
    {&lockSectionsAction, &TargetMemoryInterface::canLockRange},
    {&lockRange, &TargetMemoryInterface::canLockRange},
    {&unlockAll, &TargetMemoryInterface::canUnlockAll},
    {&unlockSectionsAction, &TargetMemoryInterface::canUnlockRange},
    {&unlockRange, &TargetMemoryInterface::canUnlockRange},
};

// The shared constant-expression evaluation (the debugger's simple parser,
// installed at start-up): constants and operators, no symbols or registers.
uint64_t evaluateConstant(const QString &text, bool *ok)
{
    return createExpressionEvaluator()->evaluateInteger(text, ok);
}

uint64_t evaluateOrThrow(const QString &text, const char *error)
{
    bool ok = false;
    const uint64_t value = evaluateConstant(text, &ok);
    if (!ok)
        throw HException(error);
    return value;
}

} // namespace

TypedMemoryRange evaluateTypedMemoryRange(const QString &startText, const QString &lengthText,
                                          const char *lengthError)
{
    TypedMemoryRange range;
    range.start = evaluateOrThrow(startText, "invalid start address");
    const uint64_t length = evaluateOrThrow(lengthText, lengthError);
    // The target operations count bytes in 32 bits: a longer length would
    // be cut to its low bits and work on another range than the one typed.
    if (length > 0xFFFFFFFFu || (length != 0 && range.start > ~uint64_t(0) - (length - 1)))
        throw HException(lengthError);
    range.length = uint32_t(length);
    return range;
}

ProgrammingActionRunner::ProgrammingActionRunner(TargetInterface *target, ProgrammingActionHost *host)
    : m_target(target), m_host(host)
{
}

const QStringList &ProgrammingActionRunner::actionTexts()
{
    static const QStringList texts = [] {
        QStringList all;
        for (const OfferedAction &action : offeredActionTable)
            all << *action.text;
        return all;
    }();
    return texts;
}

QStringList ProgrammingActionRunner::offeredActions(const TargetMemoryInterface *memory)
{
    QStringList offered;
    for (const OfferedAction &action : offeredActionTable)
        if (!action.capability || (memory && (memory->*action.capability)()))
            offered << *action.text;
    return offered;
}

void ProgrammingActionRunner::run(const ProgrammingRequest &request)
{
    m_target->selectMemory(request.memoryName);
    loadFileSectionBytes = 0;
    {
        // On every way out the memory is deselected; a failed action's group
        // is closed first, after its access has ended.
        const auto deselect = qScopeGuard([this] { m_target->selectMemory(QString()); });
        auto closeGroup = qScopeGuard([this] { m_target->helperFunctions()->endGroup(QString()); });
        TargetAccessScope scope(m_target);
        runAction(request, m_target->selectedMemory());
        scope.close();
        closeGroup.dismiss();
    }
    m_host->invalidateMemoryWindows();
}

void ProgrammingActionRunner::runAction(const ProgrammingRequest &request, TargetMemoryInterface *memory)
{
    const QString &action = request.action;
    if (action == eraseAll)
        m_target->eraseWholeMemory(memory, request.memoryName);
    else if (action == lockAll)
        m_target->lockWholeMemory(memory, request.memoryName);
    else if (action == unlockAll)
        m_target->unlockWholeMemory(memory, request.memoryName);
    else if (action == eraseRange || action == lockRange || action == unlockRange)
        runRangeAction(request, memory);
    else
        runFileAction(request, memory);
}

void ProgrammingActionRunner::runRangeAction(const ProgrammingRequest &request, TargetMemoryInterface *memory)
{
    const TypedMemoryRange range = evaluateTypedMemoryRange(request.addressText, request.sizeText, "invalid size");
    if (request.action == eraseRange) {
        MemoryRangeList progress;
        m_target->eraseRange(memory, progress, range.start, range.length);
    } else if (request.action == lockRange) {
        m_target->lockRange(memory, range.start, range.length);
    } else {
        m_target->unlockRange(memory, range.start, range.length);
    }
}

void ProgrammingActionRunner::runFileAction(const ProgrammingRequest &request, TargetMemoryInterface *memory)
{
    std::unique_ptr<LoadFileInterface> file;
    try {
        file = m_host->openProgramFile(request.fileName, request.formatName);
    } catch (const HException &) {
        file.reset();
    }
    if (!file)
        throw HException("invalid file");
    if (!request.addressText.isEmpty()) {
        bool ok = false;
        const uint64_t address = evaluateConstant(request.addressText, &ok);
        // A load file places its sections at 32-bit addresses.
        if (!ok || address > 0xFFFFFFFFu)
            throw HException("invalid load address");
        file->setLoadAddress(address);
    }
    LoadFileSections &sections = file->sections();
    const uint32_t total = sections.totalSize();
    checkLoadSectionsFit(m_target, memory, sections);
    MemoryRangeList &erased = m_target->erasedRanges();
    const QString &action = request.action;
    if (action == eraseOnly)
        eraseSections(m_target, memory, erased, sections, total, false, false, false);
    if (action == lockSectionsAction)
        lockSections(m_target, memory, sections, total);
    else if (action == unlockSectionsAction)
        unlockSections(m_target, memory, sections, total);
    if (action == eraseProgramVerify)
        eraseSections(m_target, memory, erased, sections, total, false, false, true);
    if (action == eraseAllProgramVerify)
        m_target->eraseWholeMemory(memory, request.memoryName);
    const bool programs = action == programOnly || action == eraseProgramVerify || action == eraseAllProgramVerify;
    if (programs) {
        programSections(m_target, memory, erased, sections, total, false, false);
        m_target->programmingFinished();
    }
    if (action == verifyOnly || action == eraseProgramVerify || action == eraseAllProgramVerify)
        verify(request, memory, sections);
}

void ProgrammingActionRunner::verify(const ProgrammingRequest &request, TargetMemoryInterface *memory,
                                     LoadFileSections &sections)
{
    if (verifySections(m_target, memory, m_target->erasedRanges(), sections, sections.totalSize(), false, false)) {
        if (request.action == verifyOnly)
            m_host->verifyComplete();
        return;
    }
    if (!m_host->askCompareDifferences())
        return;
    std::vector<SectionDifference> differences;
    m_host->setBusy(true);
    {
        const auto idle = qScopeGuard([this] { m_host->setBusy(false); });
        differences = compareSections(m_target, memory, sections);
    }
    const int digits = 2 * (memory ? memory->addressSize() : 4);
    m_host->showDifferences(Path(request.fileName).fileName(), targetTitle(), differences, digits);
}

QString ProgrammingActionRunner::targetTitle() const
{
    const TargetInterfacePropertyValue *deviceType = m_target->deviceTypeValue();
    return (deviceType ? deviceType->propertyValue() : QString()) + QStringLiteral(" - ") + m_target->name();
}
