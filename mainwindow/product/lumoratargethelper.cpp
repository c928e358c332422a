#include "mainwindow/product/lumoratargethelper.h"

#include "build/buildloginterface.h"
#include "console/debugterminalwidget.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/studioscriptsystem.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiolocationlists.h"
#include "project/buildlogsink.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "target/targetinterface.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QCoreApplication>
#include <QInputDialog>

#include <algorithm>
#include <limits>

namespace {

// The build log counts progress in ints; a larger count is cut off.
int progressCount(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, std::numeric_limits<int>::max()));
}

const QString targetContext = QStringLiteral("Target");

} // namespace

LumoraTargetHelper::LumoraTargetHelper(LumoraWindow *window)
    : ProjectTargetInterfaceHelperFunctions(window->macroTable()), m_window(window)
{
}

LumoraTargetHelper::~LumoraTargetHelper() = default;

BuildLogInterface *LumoraTargetHelper::log() const
{
    StudioBuildCommands *builds = m_window->builds();
    return builds ? builds->buildLog() : nullptr;
}

void LumoraTargetHelper::progress(int64_t value, int64_t total, const QString &, const QString &, bool)
{
    BuildLogInterface *target = log();
    if (m_group && target) {
        if (total >= 0)
            target->sink()->setTotalSteps(m_group, progressCount(total));
        target->sink()->setDoneSteps(m_group, progressCount(value));
    }
    QCoreApplication::processEvents();
}

void LumoraTargetHelper::message(const QString &text, int kind)
{
    BuildLogInterface *target = log();
    if (!target)
        return;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        target->addMessage(line, kind | TargetEntry);
}

void LumoraTargetHelper::errorMessage(const QString &text)
{
    BuildLogInterface *target = log();
    if (!target)
        return;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        target->addError(line, TargetError);
}

bool LumoraTargetHelper::askQuestion(const QString &text)
{
    return StudioMessageBox::message(StudioMessageBox::Question, m_window, QStringLiteral("Target system query"),
                                     QString(), text, int(StudioDialog::Yes) | int(StudioDialog::DefaultButton),
                                     int(StudioDialog::No) | int(StudioDialog::EscapeButton))
           == StudioDialog::Yes;
}

void LumoraTargetHelper::reportStatus(const QString &text, int level, bool flag)
{
    if (BuildLogInterface *target = log())
        target->addMessage(text, TargetEntry | (level * 4) | (flag ? StatusBold : 0));
}

void LumoraTargetHelper::beginGroup(const QString &text, int level, bool flag1, bool flag2)
{
    BuildLogInterface *target = log();
    if (!target)
        return;
    const int flags = TargetEntry | (level * 256) | (flag1 ? GroupTimed : 0) | (flag2 ? GroupByteRate : 0);
    m_group = target->sink()->beginGroup(text, flags, -1);
}

void LumoraTargetHelper::endGroup(const QString &text)
{
    if (BuildLogInterface *target = log(); target && m_group)
        target->endGroup(text, QString());
    m_group = nullptr;
}

void LumoraTargetHelper::endUnfinishedGroup(bool cancelled, const QString &text)
{
    if (BuildLogInterface *target = log(); target && m_group) {
        if (cancelled)
            target->sink()->cancelItem(m_group);
        else
            target->sink()->failItem(m_group);
    }
    endGroup(text);
}

bool LumoraTargetHelper::isCancelled()
{
    const StudioLocationLists *lists = StudioLocationLists::of(m_window);
    return lists && lists->operationCancelled();
}

bool LumoraTargetHelper::differentialDownloadEnabled()
{
    return environmentSettingOn(QStringLiteral("Target/Enable Differential Download"));
}

uint32_t LumoraTargetHelper::evaluateExpression(const QString &text)
{
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    if (!debugger)
        return 0;
    try {
        DebugValue value;
        if (!debugger->evaluate(nullptr, text, value))
            return 0;
        return uint32_t(value.rawBits());
    } catch (const HException &) {
        return 0;
    }
}

bool LumoraTargetHelper::readProgramImage(uint64_t address, bool halfword, uint32_t *value)
{
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    unsigned read = 0;
    if (!debugger || !value || !debugger->readCode(address, halfword, read))
        return false;
    *value = read;
    return true;
}

void LumoraTargetHelper::processEvents()
{
    QCoreApplication::processEvents();
}

bool LumoraTargetHelper::runScript(const QString &text, const QString &fileName, const QString &)
{
    StudioScriptRunner *runner = m_window->scriptRunner();
    if (!runner)
        return false;
    // A target script never starts inside another script's run.
    if (runner->isRunning())
        return true;
    if (auto *scripts = dynamic_cast<StudioScriptSystem *>(runner))
        return scripts->run(text, 1, fileName, targetContext, QString());
    return runner->evaluateText(text, 1, fileName, targetContext, QString()) == 0;
}

QStringList LumoraTargetHelper::evaluateScript(const QString &text, const QString &fileName, const QString &)
{
    auto *scripts = dynamic_cast<StudioScriptSystem *>(m_window->scriptRunner());
    if (!scripts)
        return {};
    return scripts->runForResults(text, 1, fileName, targetContext, QString());
}

QString LumoraTargetHelper::chooseItem(const QString &title, const QString &label, const QStringList &items)
{
    bool chosen = false;
    const QString item = QInputDialog::getItem(m_window, title, label, items, 0, false, &chosen);
    return chosen ? item : QString();
}

int LumoraTargetHelper::readTerminalCharacter()
{
    TargetIOServerWindow *terminal = m_window->debugTerminalWindow();
    if (!terminal || !terminal->terminal()->hasInput())
        return -1;
    return terminal->terminal()->readChar();
}

void LumoraTargetHelper::writeTerminal(const QString &text)
{
    if (TargetIOServerWindow *terminal = m_window->debugTerminalWindow())
        terminal->terminal()->appendText(text);
}

void LumoraTargetHelper::addProgramImageRanges(MemoryRangeList &ranges)
{
    if (SymbolicDebuggerInterface *debugger = m_window->debugger())
        debugger->loadedRanges(ranges);
}

void LumoraTargetHelper::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                              ESValue *arguments)
{
    callCurrentTarget(context, function, thisObject, argumentCount, arguments);
}

void LumoraTargetHelper::callCurrentTarget(ESContext *context, ESObject *function, ESObject *thisObject,
                                           int argumentCount, ESValue *arguments)
{
    if (TargetInterface *target = m_window->targetInterface())
        target->callScriptMethod(context, function, thisObject, argumentCount, arguments);
}

// ---- ELF load files

ElfDwarfStudioProjectTargetInterfaceHelperFunctions::ElfDwarfStudioProjectTargetInterfaceHelperFunctions(
    LumoraWindow *window, ElfDwarfFiles *files)
    : LumoraTargetHelper(window), m_files(files)
{
}

LoadFileInterface *ElfDwarfStudioProjectTargetInterfaceHelperFunctions::openLoadFile(const QString &path,
                                                                                     uint64_t offset, uint64_t limit)
{
    beforeOpenLoadFile(path, offset, limit);
    // Sections, not program headers: a target writes what the linker placed.
    return m_files->open(Path(path), false, uint32_t(offset), false, false, true, uint32_t(limit));
}

void ElfDwarfStudioProjectTargetInterfaceHelperFunctions::closeLoadFile(LoadFileInterface *loadFile)
{
    if (auto *elf = dynamic_cast<ElfDwarfFile *>(loadFile))
        m_files->close(elf);
}
