/*
 * Runs a menu command on the target it was last given and keeps the command's enabled state in
 * step with that target. The target is held either as a location or as the walk's element: each
 * setTarget() overload empties the other one, and execute() looks at the location first. An
 * element run keeps a fixed order: the question, prepareRun(), the walk, then the log's
 * showFirst(). InternalTool walks its element without a log and then drops it, while
 * InternalBuildTool supplies a log and a new builder in prepareRun().
 */
#include "build/tool.h"

#include "build/buildhost.h"
#include "build/buildlog.h"
#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/standarddiagnosticparser.h"
#include "project/toolstudiobuilder.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QPixmap>
#include <QUrl>

Tool::Tool(const QPixmap &icon, QObject *parent, const char *name) : StudioAction(icon, parent, name)
{
    // Nothing to act on until the first target arrives.
    setEnabled(false);
    connect(this, &StudioAction::activated, this, &Tool::execute);
}

Tool::~Tool()
{
    // A log the Output window took over is deleted with it.
    if (m_log && !m_log->parent())
        delete m_log;
}

BuildLog *Tool::log() const
{
    return m_log;
}

void Tool::setTarget(const Bookmark &location)
{
    m_location = location;
    m_walk.clearTarget();
    setEnabled(isApplicable());
}

void Tool::setTarget(ProjectElement *element, const QString &configuration)
{
    m_location = Bookmark();
    m_walk.setTarget(element, configuration);
    setEnabled(isApplicable());
}

void Tool::setTargetFile(const QString &path)
{
    Bookmark location;
    location.setUrl(path);
    setTarget(location);
}

bool Tool::isApplicable() const
{
    return targetElement() != nullptr || locationIsLocalFile();
}

bool Tool::runsPerFile() const
{
    return true;
}

bool Tool::appliesTo(ProjectElement *file)
{
    return ToolWalk::fileMatches(file, targetConfiguration(), filePatterns());
}

QString Tool::filePatterns() const
{
    return QStringLiteral("*");
}

void Tool::prepareRun() {}

void Tool::applyTo(ProjectElement *element)
{
    m_walk.applyTo(element, buildConfiguration());
}

bool Tool::matchesFilePatterns(const QString &fileName) const
{
    return ToolWalk::matchesFilePatterns(filePatterns(), fileName);
}

bool Tool::confirmRun()
{
    // The element has to be settled first, because the walk's question is about the files under
    // it.
    if (!targetElement())
        m_walk.setTarget(buildHost()->currentProjectElement(), buildConfiguration());
    return m_walk.confirmRun([](int count) {
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Question, guiHost()->mainWindow(), ToolWalk::confirmationCaption(),
            ToolWalk::confirmationHeading(), ToolWalk::confirmationText(count), int(StudioDialog::Ok),
            int(StudioDialog::Cancel) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton));
        // The mask leaves only the button code of the answer; a code other than Ok counts as a
        // refusal.
        return (answer & int(StudioDialog::CodeMask)) == int(StudioDialog::Ok);
    });
}

void Tool::execute()
{
    if (isRunning())
        return;
    // Its destructor ends the run on each way out, a cancelled question included, so the tool can
    // be started again.
    Running running(*this);
    if (!m_location.url().isEmpty()) {
        runOnLocation();
        return;
    }
    if (!confirmRun())
        return;
    prepareRun();
    // The log is looked up only now because prepareRun() may just have made it; a tool without a
    // log passes null.
    m_walk.run(m_log ? m_log->model() : nullptr, m_caption, buildConfiguration());
    if (m_log)
        m_log->showFirst();
}

void Tool::prepareLog(const QString &title)
{
    // The guarded pointer is null again once the Output window has deleted the log, so a new log
    // is then made and registered.
    if (!m_log) {
        m_log = new BuildLog(nullptr);
        m_log->model()->setParser(new StandardDiagnosticParser);
        buildHost()->connectBuildLog(m_log, title);
    }
    m_log->clear();
    buildHost()->raiseOutputView(title);
    buildHost()->showOutputWindow();
}

QString Tool::locationPath() const
{
    const QString url = m_location.url();
    if (url.startsWith(QLatin1String("file:")))
        return QUrl(url).toLocalFile();
    return url;
}

bool Tool::locationIsLocalFile() const
{
    const QString url = m_location.url();
    if (url.isEmpty())
        return false;
    // A path, or an address of the file scheme.
    const QUrl parsed(url);
    // A relative path such as src/main.c has no scheme and counts as local; a web address has one
    // and does not.
    return parsed.scheme().isEmpty() || parsed.isLocalFile();
}

QString Tool::buildConfiguration()
{
    return buildHost()->buildConfiguration();
}

void InternalTool::execute()
{
    if (isRunning())
        return;
    Running running(*this);
    if (!location().url().isEmpty()) {
        runOnLocation();
        return;
    }
    if (!targetElement()) {
        walk().setTarget(buildHost()->currentProjectElement(), buildConfiguration());
        if (!targetElement())
            return;
    }
    if (!confirmRun())
        return;
    applyTo(targetElement());
    // With the element gone, a later execute() without a new target starts from the Project
    // window's current element.
    setTarget(nullptr, QString());
}

InternalBuildTool::InternalBuildTool(const QPixmap &icon, QObject *parent, const char *name,
                                     const QString &outputName, const QString &caption)
        : Tool(icon, parent, name), m_outputName(outputName)
{
    setCaption(caption);
}

// Defaulted here, where the builder's header is included, because the unique_ptr needs the
// complete type to delete it.
InternalBuildTool::~InternalBuildTool() = default;

bool InternalBuildTool::isApplicable() const
{
    return targetElement() && countItems(targetElement()) != 0;
}

void InternalBuildTool::prepareRun()
{
    // This must come first: log() is null before the first run, and the builder below is given the
    // log's model.
    prepareLog(m_outputName);
    // Made anew for each run: the log it writes to may have been replaced.
    m_builder = std::make_unique<ToolStudioBuilder>(this, log()->model());
    m_builder->setShowCommandLines(environmentSettingOn(QStringLiteral("Environment/Build/Show Command Lines")));
}
