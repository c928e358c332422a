#include "mainwindow/product/studioscriptsystem.h"

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/statereasons.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esnativeerror.h"
#include "script/esnativeglobal.h"
#include "script/esobject.h"
#include "settings/environment/runlimits.h"
#include "support/bookmark.h"
#include "support/hexception.h"
#include "support/installation.h"
#include "support/path.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QAction>

namespace {

// Lowers the depth again on every way out of a run, the nesting limit's
// failure included.
class LeaveOnExit
{
public:
    explicit LeaveOnExit(StudioScriptSystem *system) : m_system(system) {}
    ~LeaveOnExit() { m_system->leave(); }
    LeaveOnExit(const LeaveOnExit &) = delete;
    LeaveOnExit &operator=(const LeaveOnExit &) = delete;

private:
    StudioScriptSystem *m_system;
};

QString joinParts(const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present.append(part);
    }
    return present.join(QStringLiteral("\n\n"));
}

ESValue errorProperty(ESContext *context, ESObject *error, const char *name)
{
    return error->objectClass->get(context, error, esIntern(QLatin1String(name)));
}

} // namespace

ScriptErrorReport scriptErrorReport(ESContext *context, const ESValue &thrown, const QString &fileName,
                                    const QString &captionPrefix, const QString &scriptFileKind)
{
    ScriptErrorReport report;
    if (!context->hasPrototype(context->errorClass()->prototype(), thrown)) {
        report.heading = QStringLiteral("Script runtime error");
        report.text = QStringLiteral("Uncaught exception: ") + context->toString(thrown);
        return report;
    }
    ESObject *error = thrown.objectValue();
    const quint32 line = context->toUint32(errorProperty(context, error, "lineNumber"));
    const QString errorFile = context->toString(errorProperty(context, error, "fileName"));
    const QString sourceLine = context->toString(errorProperty(context, error, "sourceLine"));
    report.message = context->toString(errorProperty(context, error, "message"));
    report.heading = captionPrefix + QStringLiteral(" Script runtime error - ") + report.message;
    QString at, note;
    if (line >= 1 && errorFile != QLatin1String("undefined")) {
        at = QStringLiteral("At line %1 of %2").arg(line).arg(normalisedPath(errorFile));
        report.goToFile = errorFile;
        report.goToLine = int(line);
    }
    if (fileName.isEmpty() && !scriptFileKind.isEmpty() && report.message == QLatin1String("not a function object"))
        note = QStringLiteral("Note that no ") + scriptFileKind
               + QStringLiteral(" Script File has been specified. If the script being executed calls\n") + scriptFileKind
               + QStringLiteral(" Script File functions then this is the cause of the error.");
    const QString source = sourceLine.isEmpty() ? QString() : QStringLiteral("Source line in error: ") + sourceLine;
    report.text = joinParts({at, source, note});
    return report;
}

StudioScriptSystem::StudioScriptSystem(StudioWindow *window) : ScriptSystem(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioScriptSystem"));
}

StudioScriptSystem::~StudioScriptSystem() = default;

bool StudioScriptSystem::run(const QString &text, int processEvents, const QString &fileName,
                             const QString &captionPrefix, const QString &scriptFileKind)
{
    QStringList results;
    return execute(text, processEvents, results, fileName, captionPrefix, scriptFileKind);
}

QStringList StudioScriptSystem::runForResults(const QString &text, int processEvents, const QString &fileName,
                                              const QString &captionPrefix, const QString &scriptFileKind)
{
    QStringList results;
    execute(text, processEvents, results, fileName, captionPrefix, scriptFileKind);
    return results;
}

bool StudioScriptSystem::runOnItsOwn(const QString &text, const QString &fileName, const QString &captionPrefix,
                                     const QString &scriptFileKind)
{
    QStringList results;
    return executeWith(systemRunToken(QStringLiteral("the script")), text, 1, results, fileName, captionPrefix,
                       scriptFileKind);
}

// The script file runs of the window: the file's text, events processed,
// no caption prefix and no script-file kind.
int StudioScriptSystem::evaluateText(const QString &text, int option, const QString &fileName,
                                     const QString &second, const QString &third)
{
    Q_UNUSED(option);
    Q_UNUSED(fileName);
    Q_UNUSED(second);
    Q_UNUSED(third);
    return run(text, 1, QString(), QString(), QString()) ? 0 : 1;
}

bool StudioScriptSystem::execute(const QString &text, int processEvents, QStringList &resultList,
                                 const QString &fileName, const QString &captionPrefix,
                                 const QString &scriptFileKind)
{
    // The user's runs: no deadline, the user stops them.
    return executeWith(Cancellation(), text, processEvents, resultList, fileName, captionPrefix, scriptFileKind);
}

bool StudioScriptSystem::executeWith(const Cancellation &token, const QString &text, int processEvents,
                                     QStringList &resultList, const QString &fileName,
                                     const QString &captionPrefix, const QString &scriptFileKind)
{
    m_nextToken = token;
    const LeaveOnExit leaving(this);
    enter(processEvents);
    MyESContext *context = m_context.get();
    ESCompletion completion;
    try {
        completion = context->evaluate(fileName, text);
    } catch (const ESFatalError &failure) {
        reportFatal(failure.text());
        return false;
    }
    if (completion.type == ESCompletion::Throw) {
        reportUncaught(completion.value, fileName, captionPrefix, scriptFileKind);
        return false;
    }
    collectResults(completion.value, resultList);
    return true;
}

void StudioScriptSystem::enter(int processEvents)
{
    ++m_depth;
    if (m_depth == 1) {
        // A fresh token: a stop asked for before this run does not end it.
        m_run = m_nextToken;
        m_context = std::make_unique<MyESContext>(processEvents);
        ESContext::create(nullptr, m_context.get());
        m_context->startRun(m_run);
        if (ESNativeGlobal *global = m_context->nativeGlobal())
            global->addLoadPath(installDirectory().toString() + QStringLiteral("/bin"));
        if (m_window)
            m_window->addScriptObjects(m_context.get());
        setRunningCommands(true);
    }
    if (m_depth == MaximumDepth + 1)
        throw HException("script recursion limit reached");
}

void StudioScriptSystem::leave()
{
    --m_depth;
    if (m_depth > 0)
        return;
    m_context.reset();
    setRunningCommands(false);
}

void StudioScriptSystem::setRunningCommands(bool running)
{
    if (!commandTable)
        return;
    enableCommand("JavaScriptStopScript", running, QLatin1String(statereason::noScriptRunning));
    if (QAction *run = commandTable->findCommand(QStringLiteral("ScriptRun")))
        run->setEnabled(!running);
}

void StudioScriptSystem::collectResults(const ESValue &value, QStringList &resultList)
{
    MyESContext *context = m_context.get();
    if (value.isUndefined())
        return;
    if (!value.isObject()) {
        resultList.append(context->toString(value));
        return;
    }
    ESObject *object = value.objectValue();
    for (const ESProperty &entry : object->properties) {
        if (!entry.name)
            continue; // deleted
        resultList.append(entry.name->text);
        resultList.append(context->toString(entry.value));
    }
}

void StudioScriptSystem::reportUncaught(const ESValue &thrown, const QString &fileName, const QString &captionPrefix,
                                        const QString &scriptFileKind)
{
    m_lastReport = scriptErrorReport(m_context.get(), thrown, fileName, captionPrefix, scriptFileKind);
    const bool goTo = !m_lastReport.goToFile.isEmpty();
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Critical, m_window, QString(), m_lastReport.heading, m_lastReport.text,
        goTo ? StudioDialog::GoTo : StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton,
        goTo ? StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton : 0);
    if (!goTo || (answer & 0xFF) != StudioDialog::GoTo || !m_window)
        return;
    // The window's bookmarks count lines from 1 (its locate goes to line
    // n - 1 of the editor): the error's own line number is the one to give.
    const Bookmark place(m_lastReport.goToFile, m_lastReport.goToLine, -1, m_lastReport.message, Bookmark::Error,
                         0, 0, QString(), 0);
    if (StudioLocate *locate = studioLocate(m_window))
        locate->locateBookmark(place);
}

void StudioScriptSystem::reportFatal(const QString &message)
{
    m_lastReport = ScriptErrorReport();
    m_lastReport.heading = QStringLiteral("Script Fatal Error");
    m_lastReport.text = message;
    StudioMessageBox::message(StudioMessageBox::Critical, m_window, QString(), m_lastReport.heading, message,
                              StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
}
