/*
 * Implements the built-in tools as thin adapters between a target and the services that do the
 * work. A target is a project element or a file location; it is turned into a path or handed to
 * its project system, and the build host or GUI host then opens, formats or shows the result. The
 * isApplicable() and appliesTo() tests decide whether a tool fits, runOnElement() works on the
 * element it is given, and runOnLocation() on the stored location. The syntax checker and code
 * formatter also report each file to a walk and let pending events run along the way. Web search
 * ignores targets and uses the active code editor.
 */
#include "build/builtintools.h"

#include "build/buildhost.h"
#include "icons/images.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "framework/guibuilder/guibuilder.h"
#include "project/plainbuildlog.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/toolstudiobuilder.h"
#include "support/gui/guihost.h"
#include "support/filestamp.h"
#include "support/path.h"

#include <QFileInfo>
#include <QPixmap>

namespace {

QPixmap imageOrNone(QPixmap *image)
{
    // An image that is not there becomes an empty pixmap, so constructors can pass the result on
    // without a test.
    return image ? *image : QPixmap();
}

// The absolute path of a file element for the configuration.
QString fileAbsolutePath(ProjectElement *file, const QString &configuration)
{
    // Paths depend on the configuration, so they are resolved for it before the resolved path is
    // read.
    file->resolvePaths(configuration);
    return file->resolvedPath().toString();
}

bool isFileElement(ProjectElement *element)
{
    return element && element->isKind(ProjectElement::File);
}

FileType *registeredType(const QString &path)
{
    // Null when there is no registry, the path is empty or no type is found; callers test for it.
    FileTypes *types = FileTypes::instance();
    return types && !path.isEmpty() ? types->fileType(Path(path), true) : nullptr;
}

} // namespace

DisassemblerTool::DisassemblerTool(QObject *parent)
        : InternalTool(imageOrNone(disassemblyPixmap()), parent, "Tool.Disassembler")
{
}

QString DisassemblerTool::targetPath() const
{
    // An element stands for what it produces, so its output path is used rather than its own.
    // Without a project system the path is empty, which makes the tool inapplicable.
    ProjectElement *element = targetElement();
    if (!element)
        return locationPath();
    ProjectSystem *system = element->projectSystem();
    return system ? system->outputFilePath(element, targetConfiguration(), 1) : QString();
}

bool DisassemblerTool::isApplicable() const
{
    const QString path = targetPath();
    const FileType *type = registeredType(path);
    if (!type || !(type->actions() & FileType::Disassemble))
        return false;
    // The output must exist and be readable, so an element whose output has not been built yet
    // does not qualify, even if the file type can disassemble.
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

void DisassemblerTool::disassemble(const QString &path, ProjectElement *element)
{
    if (path.isEmpty())
        return;
    // A path already open in an editor just gets the focus and is not disassembled again.
    if (QWidget *editor = buildHost()->findEditor(path)) {
        buildHost()->focusEdit(editor);
        return;
    }
    if (FileType *type = registeredType(path))
        type->disassemble(Path(path), element);
}

void DisassemblerTool::runOnElement(ProjectElement *file)
{
    // The output is looked up again from the element passed in, not taken from targetPath(), which
    // follows the tool's current target.
    ProjectSystem *system = file->projectSystem();
    if (system)
        disassemble(system->outputFilePath(file, targetConfiguration(), 1), file);
}

void DisassemblerTool::runOnLocation()
{
    // A bare location has no element of its own, so the active project is passed in its place.
    disassemble(locationPath(), buildHost()->activeProject());
}

CodeEditorTool::CodeEditorTool(QObject *parent)
        : InternalTool(imageOrNone(codeEditorToolPixmap()), parent, "Tool.CodeEditor")
{
}

bool CodeEditorTool::isApplicable() const
{
    // When an element is set it alone decides: a project or other non-file element makes the tool
    // inapplicable, and the location is not consulted.
    return targetElement() ? isFileElement(targetElement()) : locationIsLocalFile();
}

void CodeEditorTool::runOnElement(ProjectElement *file)
{
    buildHost()->openTextFile(fileAbsolutePath(file, targetConfiguration()), 0);
}

void CodeEditorTool::runOnLocation()
{
    buildHost()->openTextFile(locationPath(), 0);
}

BinaryEditorTool::BinaryEditorTool(QObject *parent)
        : InternalTool(imageOrNone(binaryEditorToolPixmap()), parent, "Tool.BinaryEditor")
{
}

bool BinaryEditorTool::isApplicable() const
{
    return targetElement() ? isFileElement(targetElement()) : locationIsLocalFile();
}

void BinaryEditorTool::runOnElement(ProjectElement *file)
{
    buildHost()->openBinaryFile(fileAbsolutePath(file, targetConfiguration()), 0);
}

void BinaryEditorTool::runOnLocation()
{
    buildHost()->openBinaryFile(locationPath(), 0);
}

ExternalEditorTool::ExternalEditorTool(QObject *parent)
        : InternalTool(imageOrNone(externalEditorToolPixmap()), parent, "Tool.ExternalEditor")
{
}

bool ExternalEditorTool::isApplicable() const
{
    // Tested first, since no target can be opened without a specified editor.
    if (!buildHost()->externalEditorSpecified())
        return false;
    return targetElement() ? isFileElement(targetElement()) : locationIsLocalFile();
}

void ExternalEditorTool::runOnElement(ProjectElement *file)
{
    buildHost()->openWithExternalEditor(fileAbsolutePath(file, targetConfiguration()));
}

void ExternalEditorTool::runOnLocation()
{
    buildHost()->openWithExternalEditor(locationPath());
}

DefaultBrowserTool::DefaultBrowserTool(QObject *parent)
        : InternalTool(imageOrNone(webBrowserToolPixmap()), parent, "Tool.SystemWebBrowser")
{
}

bool DefaultBrowserTool::isApplicable() const
{
    // Any non-empty address will do, local or not, as long as no element is targeted.
    return targetElement() == nullptr && !targetFile().isEmpty();
}

void DefaultBrowserTool::runOnLocation()
{
    guiHost()->externalBrowserShowURL(targetFile());
}

PreprocessorTool::PreprocessorTool(QObject *parent, bool showDefines)
        : PreprocessorTool(parent, "Tool.Preprocessor", showDefines)
{
}

// Lets a derived tool keep its own command name while sharing the run code; the public constructor
// delegates here with the preprocessor's name.
PreprocessorTool::PreprocessorTool(QObject *parent, const char *name, bool showDefines)
        : InternalTool(QPixmap(), parent, name), m_showDefines(showDefines)
{
}

bool PreprocessorTool::isApplicable() const
{
    ProjectElement *element = targetElement();
    // The order matters: the element and its project system are known to be non-null before
    // canCompile() is asked.
    return isFileElement(element) && element->projectSystem()
           && element->projectSystem()->canCompile(element, targetConfiguration());
}

void PreprocessorTool::runOnElement(ProjectElement *file)
{
    ProjectSystem *system = file->projectSystem();
    if (!system)
        return;
    // The command's output goes to the main build log (or nowhere without one).
    PlainBuildLog discarded;
    BuildLogSink *mainLog = guiHost()->buildLog();
    // The builder may hold the address of the discarding log, which is therefore declared earlier
    // and destroyed later than the builder.
    ToolStudioBuilder builder(this, mainLog ? mainLog : &discarded);
    const QString result =
        system->preprocessFile(file, targetConfiguration(), m_showDefines ? 1 : 0, QString(), &builder);
    // No result path means there is nothing to open; messages from the run have gone to the log
    // chosen above.
    if (result.isEmpty())
        return;
    QWidget *editor = buildHost()->openTextFile(result, 1);
    if (!editor)
        return;
    // An editor that was already open shows the file as it was: load it again.
    const FileStamp loaded = buildHost()->loadedFileStamp(editor);
    const FileStamp written = FileStamp::of(result);
    // Reloads only when both stamps are known and differ. Equal stamps mean the editor already
    // shows this output, and a null stamp gives nothing to compare.
    if (!loaded.isNull() && !written.isNull() && loaded != written)
        buildHost()->loadFile(editor, result);
}

ShowDefinesTool::ShowDefinesTool(QObject *parent) : PreprocessorTool(parent, "Tool.ShowDefines", true) {}

SyntaxCheckerTool::SyntaxCheckerTool(QObject *parent)
        : InternalBuildTool(QPixmap(), parent, "Tool.SyntaxChecker", QStringLiteral("Syntax Checker"),
                            QStringLiteral("Checking Syntax"))
{
}

bool SyntaxCheckerTool::appliesTo(ProjectElement *file)
{
    ProjectSystem *system = file->projectSystem();
    // A file without a project system is left out, as there is nothing to ask for a syntax check.
    return system && system->canCheckSyntax(file, targetConfiguration());
}

void SyntaxCheckerTool::runOnElement(ProjectElement *file)
{
    // The step is reported before the check and the item is marked done after it, even when no
    // check could run, so the walk's count keeps up with the files.
    walk().progressStep();
    if (ProjectSystem *system = file->projectSystem(); system && builder())
        system->checkSyntax(file, targetConfiguration(), builder());
    walk().itemDone();
    ToolWalk::processPendingEvents();
}

CodeFormatterTool::CodeFormatterTool(QObject *parent)
        : InternalBuildTool(QPixmap(), parent, "Tool.CodeFormatter", QStringLiteral("Code Formatter"),
                            QStringLiteral("Formatting Code"))
{
}

bool CodeFormatterTool::isApplicable() const
{
    ProjectElement *element = targetElement();
    if (!element || !element->projectSystem())
        return false;
    // The type comes from the project system for the target configuration, not from the file
    // extension, and must match one of these three names exactly.
    const QString type = element->projectSystem()->fileType(element, targetConfiguration());
    return type == QLatin1String("C") || type == QLatin1String("C++") || type == QLatin1String("Header");
}

void CodeFormatterTool::runOnElement(ProjectElement *file)
{
    walk().progressStep();
    // Formatting acts on an open editor, so the file is opened first; if no editor comes back, the
    // file is passed over but still counted.
    if (QWidget *editor = buildHost()->openTextFile(fileAbsolutePath(file, targetConfiguration()), 1))
        buildHost()->sourceFormat(editor);
    // Events are handled once before the item is marked done and once after, so the work queued by
    // formatting gets a turn before the walk moves on.
    ToolWalk::processPendingEvents();
    walk().itemDone();
    ToolWalk::processPendingEvents();
}

WebSearchTool::WebSearchTool(const QPixmap &icon, QObject *parent, const char *name)
        : InternalTool(icon, parent, name), m_query(GUIBuilder::string(QLatin1String(name) + QStringLiteral(".query")))
{
    setEnabled(true);
}

void WebSearchTool::execute()
{
    // Does nothing without an active code editor, since the query takes its text from there.
    if (QWidget *editor = buildHost()->activeCodeEdit())
        buildHost()->executeQuery(editor, m_query);
}

QList<Tool *> createInternalTools(QObject *parent)
{
    return {new DisassemblerTool(parent),   new CodeEditorTool(parent),         new BinaryEditorTool(parent),
            new ExternalEditorTool(parent), new DefaultBrowserTool(parent),     new PreprocessorTool(parent, false),
            new ShowDefinesTool(parent),    new SyntaxCheckerTool(parent),      new CodeFormatterTool(parent)};
}
