// The exports of the build commands: what a build would run, written into
// a text editor or arranged as a makefile beside the element, and the
// element's compilation database shown indented.

#include "mainwindow/studiowindow/studiobuildcommands.h"

#include "build/buildloginterface.h"
#include "editor/core/codeedit.h"
#include "editor/document/codedocument.h"
#include "mainwindow/studiowindow/buildcommandshost.h"
#include "support/gui/waitcursor.h"
#include "project/buildlogsink.h"
#include "project/diagnosticparser.h"
#include "project/exportbuilder.h"
#include "project/makefiletext.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "support/json.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QFile>
#include <QFileInfo>

namespace {

// State 1 for the duration of an export, 0 afterwards on every way out.
class ExportBuildingState
{
public:
    explicit ExportBuildingState(BuildCommandsHost &host) : m_host(host) { m_host.setBuilding(true); }
    ~ExportBuildingState() { m_host.setBuilding(false); }
    ExportBuildingState(const ExportBuildingState &) = delete;
    ExportBuildingState &operator=(const ExportBuildingState &) = delete;

private:
    BuildCommandsHost &m_host;
};

bool exportUnityBuildDisabled()
{
    const EnvironmentPropertyValue *value =
        environmentSetting(QStringLiteral("Environment/Build/Disable Unity Build"));
    return value && value->booleanValue();
}

// The argument of a directory rule's mkdir: the name in double quotes when
// nothing in it means anything to the shell there, else a single-quoted
// word, so that a directory's name can never become shell or make code.
QString makefileMkdirArgument(const QString &directory)
{
    for (const QChar c : directory) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('!'))
            return makefiletext::singleQuoted(directory);
    }
    return QLatin1Char('"') + directory + QLatin1Char('"');
}

// Characters no rule line can hold in a target: a line break or a tab in
// any form, and ";" and "=", which make reads as the start of a recipe or
// of a variable's definition whatever stands before them.
bool makefileCannotName(const QString &name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QLatin1Char(';')
            || c == QLatin1Char('='))
            return true;
    }
    return false;
}

} // namespace

// The open plain editor of the file, else a new untitled one that takes the
// file's name as if it had been saved there.
static CodeEdit *exportEditorForFile(BuildCommandsHost &host, const QString &fileName)
{
    const Path path(fileName);
    if (CodeEdit *editor = host.findTextEditor(path))
        return editor;
    CodeEdit *editor = host.newTextEditor(QStringLiteral("File%1.txt"));
    // The export's own file: saving writes there without asking for a name.
    editor->setPath(path, true);
    // Makefiles and the database are read by Unix tools.
    editor->setLineEndingLF();
    editor->setWindowTitle(QFileInfo(fileName).fileName());
    editor->setWindowIconText(QFileInfo(fileName).fileName());
    return editor;
}

void StudioBuildCommands::exportBuildToEditor(ProjectElement *element, bool batch, bool deps)
{
    ProjectSystem *system = m_host->projectSystem();
    if (!element || !system)
        return;
    const WaitCursor wait;
    const ExportBuildingState state(*m_host);
    ExportBuilder recorder(system, m_host->createDiagnosticParser(), exportUnityBuildDisabled(),
                           ExportBuilder::Form::CommandList);
    Builder *builders[] = {&recorder};
    system->build(element, m_host->buildConfiguration(), 1, builders, &recorder, exportFlags(), deps, batch);
    const QStringList lines = recorder.lines();
    // An empty editor would look like an export that failed silently.
    if (lines.isEmpty()) {
        const QString text = QStringLiteral("Nothing to export: building '") + element->displayName()
                             + QStringLiteral("' runs no commands.");
        m_host->showMessage(text);
        StudioMessageBox::message(StudioMessageBox::Information, m_host->dialogParent(), QString(),
                                  QStringLiteral("Export build"), text, 1);
        return;
    }
    m_host->newTextEditor(QStringLiteral("File%1.txt"))->setLines(lines);
}

// "all" first, listing every directory and output of the element's
// projects, then one rule per directory, then the projects' own rules.
void StudioBuildCommands::exportMakefile(ProjectElement *element)
{
    ProjectSystem *system = m_host->projectSystem();
    if (!element || !system)
        return;
    // A file or folder chosen (the Project Explorer's current row is the
    // open file's) exports its project: a file alone builds nothing make
    // could make.
    if (!element->isKind(ProjectElement::Project) && !element->isKind(ProjectElement::Solution)) {
        if (ProjectElement *project = enclosingElement(element, ProjectElement::Project))
            element = project;
    }
    const WaitCursor wait;
    const ExportBuildingState state(*m_host);
    const QString configuration = m_host->buildConfiguration();
    QString name = system->elementName(element);
    name.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString fileName = system->elementDirectory(element) + QLatin1Char('/') + name + QStringLiteral(".mak");
    QStringList header{QStringLiteral("all: \\")};
    QStringList body;
    for (ProjectElement *project : system->projectsToBuild(element, configuration)) {
        ExportBuilder recorder(system, m_host->createDiagnosticParser(), exportUnityBuildDisabled());
        Builder *builders[] = {&recorder};
        system->build(project, configuration, 1, builders, &recorder, exportFlags(), false, false);
        // The output as its rule names it, absolutely: make matches
        // prerequisites to targets by their text.
        const QString output = system->outputFilePath(project, configuration, 1);
        QStringList names = recorder.directories();
        names.append(output);
        for (const QString &path : std::as_const(names)) {
            if (makefileCannotName(path)) {
                buildLog()->sink()->addError(fileName + QStringLiteral(": cannot write a make rule for \"") + path
                                             + QStringLiteral("\": make cannot name it (a line break, tab, \";\" or \"=\")"));
                return;
            }
        }
        for (const QString &directory : recorder.directories())
            header.append(QStringLiteral("  ") + makefiletext::target(directory) + QLatin1Char('\\'));
        header.append(QStringLiteral("  ") + makefiletext::target(output) + QLatin1Char('\\'));
        for (const QString &directory : recorder.directories()) {
            body.append(makefiletext::target(directory) + QLatin1Char(':'));
            body.append(QStringLiteral("\tmkdir -p ") + makefileMkdirArgument(directory));
        }
        body += recorder.lines();
    }
    header.append(QString());
    CodeEdit *editor = exportEditorForFile(*m_host, fileName);
    editor->setLines(header + body);
    editor->save();
}

// A file that is not valid JSON is shown as it is and left alone: saving
// the parser's answer over it would destroy the database.
void StudioBuildCommands::showCompilationDatabase(ProjectElement *element)
{
    ProjectSystem *system = m_host->projectSystem();
    if (!element || !system)
        return;
    const QString fileName = system->writeCompilationDatabase(element, m_host->buildConfiguration(), false);
    if (fileName.isEmpty())
        return;
    QByteArray bytes;
    if (!readRegularFile(fileName, bytes, CodeDocument::maximumFileSize).isEmpty())
        return;
    bytes.removeIf([](char c) { return c == '\r'; });
    const QString text = QString::fromUtf8(bytes);
    CodeEdit *editor = exportEditorForFile(*m_host, fileName);
    try {
        JSON::ReadCursor cursor(text);
        JSON::Value value;
        value.read(cursor);
        for (; cursor.position < cursor.end; ++cursor.position) {
            if (!cursor.position->isSpace())
                throw HException(QStringLiteral("text after the JSON value"));
        }
        editor->setLines(value.toText(false).split(QLatin1Char('\n')));
        editor->save();
    } catch (const HException &error) {
        editor->setLines(text.split(QLatin1Char('\n')));
        editor->setUnmodified();
        m_host->showMessage(fileName + QStringLiteral(": ") + error.text());
    }
}
