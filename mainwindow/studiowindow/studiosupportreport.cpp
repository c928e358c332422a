/*
 * Builds a plain-text report on the installation, its settings, packages, crash dumps and the
 * active project's build commands, and opens it in a new editor. The checks run first and collect
 * their findings in a Sections value; the text is written only afterwards, because the overview at
 * its top already states the results. A progress dialog counts one unit for each manifest entry,
 * setting and package, and a cancel at any unit drops the whole report. The remaining slots show
 * the About dialog or open web pages.
 */
#include "mainwindow/studiowindow/studiosupportreport.h"

#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studioreportpackages.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/supportreportchecks.h"
#include "project/buildflag.h"
#include "project/exportbuilder.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/crashdumps.h"
#include "support/installation.h"
#include "support/installationdate.h"
#include "support/productidentity.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/dialogs/aboutdialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextStream>

// The progress dialog of one report: each unit of work advances it, lets
// the event loop run and answers whether the user cancelled.
class ReportProgress
{
public:
    // Units must equal the number of advance calls of a full run. The observer is kept by
    // reference and has to outlive this object; the report passes a member of its own.
    ReportProgress(QWidget *parent, int units, const StudioSupportReport::UnitObserver &observer)
        : m_dialog(new StudioProgressDialog(QStringLiteral("Generating Report"), QStringLiteral("Cancel"), nullptr,
                                            units, parent,
                                            Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint)),
          m_observer(observer)
    {
        // Blocks the main window, since advance runs the event loop in the middle of the report.
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->show();
    }
    // Deleting through the guarded pointer does nothing when the dialog has already gone with its
    // parent.
    ~ReportProgress() { delete m_dialog.data(); }
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;

    // False when the report is to stop.
    bool advance()
    {
        if (!m_dialog)
            return false;
        m_dialog->setValue(++m_value);
        // Called before the events are handled, so a cancel made by the observer is seen by the
        // test below.
        if (m_observer)
            m_observer(m_dialog, m_value);
        // Without this the dialog would neither repaint nor notice a click on Cancel.
        QCoreApplication::processEvents();
        // The pointer is tested again because the events just handled may have destroyed the
        // dialog.
        return m_dialog && !m_dialog->wasCancelled();
    }

private:
    QPointer<StudioProgressDialog> m_dialog;
    const StudioSupportReport::UnitObserver &m_observer;
    int m_value = 0;
};

// The findings of all checks, gathered before the first line of the report is written.
struct StudioSupportReport::Sections
{
    QString systemFilesStatus;
    QStringList modifiedFiles;
    QStringList modifiedOptions;
    QStringList packages;
    // Counted apart from the list, which also holds a line for each modified file: one package
    // with two such files gives three lines but a count of 1.
    int installedPackages = 0;
    QStringList dumps;
};

namespace {

// Looks the package system up by name at each call. Null when the object does not offer this
// interface, and the report then lists no packages.
SupportReportPackageSource *packageSource()
{
    return dynamic_cast<SupportReportPackageSource *>(LaterObjects::instance().object(QStringLiteral("PackageSystem")));
}

QList<SupportReportPackage> knownPackages()
{
    SupportReportPackageSource *source = packageSource();
    return source ? source->supportReportPackages() : QList<SupportReportPackage>();
}

// The settings that the report compares with their defaults, in key order.
QList<EnvironmentPropertyValue *> settingValues()
{
    return environmentSettings ? environmentSettings->namedValues().values() : QList<EnvironmentPropertyValue *>();
}

void writeSection(QTextStream &out, const char *title, const char *rule, const QStringList &lines)
{
    // A section without findings leaves out its heading too; the overview still reports its state.
    if (lines.isEmpty())
        return;
    out << title << "\n" << rule << "\n" << lines.join(QLatin1Char('\n')) << "\n\n";
}

} // namespace

StudioSupportReport::StudioSupportReport(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioSupportReport"));
}

StudioSupportReport *StudioSupportReport::of(const QObject *window)
{
    // The empty name matches any, so the type alone decides. Only direct children are searched,
    // which is where the constructor places the report.
    return window ? window->findChild<StudioSupportReport *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void StudioSupportReport::helpSupportReportClicked()
{
    QString report;
    QTextStream out(&report, QIODevice::WriteOnly);
    // A cancelled report opens no editor and leaves the window's state alone.
    if (!writeSupportReport(out))
        return;
    // The stream buffers its output; the string is complete only after the flush.
    out.flush();
    CodeEdit *editor = m_window->newTextEditor(QStringLiteral("Report%1.txt"));
    editor->setText(report);
    // Closing it asks to save: the report is kept nowhere else.
    editor->setModified();
    m_window->setState(StudioWindow::Idle);
}

// Returns false when the user cancels. Nothing has been written to the stream by then, since all
// the output follows the last check.
bool StudioSupportReport::writeSupportReport(QTextStream &out)
{
    const InstallationManifest manifest = InstallationManifest::read(installDirectory().toString());
    Sections sections;
    sections.systemFilesStatus = manifest.status;
    const QList<SupportReportPackage> packages = knownPackages();
    // One unit for each pass of the three loops: 300 manifest entries, 200 settings and 12
    // packages make 512. A new check that calls advance must be added here.
    const int units = int(manifest.entries.size() + settingValues().size() + packages.size());
    ReportProgress progress(m_window, units, m_unitObserver);
    const QString root = installDirectory().toString();
    for (const ManifestEntry &entry : manifest.entries) {
        if (!progress.advance())
            return false;
        // An empty line means that there is nothing to report for the entry.
        const QString line = manifestEntryLine(root, entry);
        if (!line.isEmpty())
            sections.modifiedFiles.append(line);
    }
    // The status that came with the manifest stands only when the manifest has no entries.
    // Otherwise the comparison decides: a single reported file turns OK into MODIFIED.
    if (!manifest.entries.isEmpty())
        sections.systemFilesStatus = sections.modifiedFiles.isEmpty() ? QStringLiteral("OK") : QStringLiteral("MODIFIED");
    // Evaluated from left to right, so the packages are not checked after a cancel among the
    // options.
    if (!checkOptions(sections, progress) || !checkPackages(packages, sections, progress))
        return false;
    sections.dumps = crashDumpList();
    writeOverview(out, sections);
    writeSection(out, "Modified System Files", "-------------------------", sections.modifiedFiles);
    writeSection(out, "Modified Environment Options", "-----------------------------", sections.modifiedOptions);
    writeSection(out, "Installed Packages", "------------------", sections.packages);
    writeSection(out, "Dump Files", "----------", sections.dumps);
    writeBuildCommandLines(out);
    return true;
}

bool StudioSupportReport::checkOptions(Sections &sections, ReportProgress &progress)
{
    for (EnvironmentPropertyValue *value : settingValues()) {
        // Advances before the value is looked at, so settings that are skipped below still use up
        // their unit.
        if (!progress.advance())
            return false;
        const PropertyClass *definition = value ? value->propertyClass() : nullptr;
        // Leaves out settings without a definition, which have no default to compare with, and
        // those that are not marked as reportable.
        if (!definition || !value->isReportable())
            continue;
        const QString text = value->propertyValue();
        // Compared as text, so another spelling of the same value counts as modified.
        if (text != definition->defaultValue())
            sections.modifiedOptions.append(modifiedOptionLine(definition->page(), definition->group(),
                                                               definition->shortDescription(), text,
                                                               definition->defaultValue()));
    }
    return true;
}

bool StudioSupportReport::checkPackages(const QList<SupportReportPackage> &packages, Sections &sections,
                                        ReportProgress &progress)
{
    for (const SupportReportPackage &package : packages) {
        if (!progress.advance())
            return false;
        // A package that is known but not installed uses its unit and leaves no line.
        if (package.installedVersion.isEmpty())
            continue;
        QString heading = package.title + QStringLiteral(" version ") + package.installedVersion;
        if (package.updateAvailable)
            heading += QStringLiteral(" (NOT LATEST VERSION)");
        // A package without a directory of its own is looked for in the common packages directory.
        const QString directoryText =
            package.directory.isEmpty() ? QStringLiteral("$(PackagesDir)") : package.directory;
        // Without a macro table the text stays unexpanded and serves as the path as it is.
        const QString directory =
            m_window->macroTable() ? m_window->macroTable()->expandSystemMacros(directoryText) : directoryText;
        QStringList fileLines;
        for (const SupportReportPackageFile &file : package.files) {
            const QString path = directory + QLatin1Char('/') + file.fileName;
            // The package's own description is rewritten by the package system.
            if (path.endsWith(QLatin1String("_package.xml")))
                continue;
            // The suffix is empty when the file passes the check; otherwise it is the text put
            // after the file name.
            const QString suffix = fileCheckSuffix(path, file.crc32);
            if (!suffix.isEmpty())
                fileLines.append(QStringLiteral("  ") + file.fileName + suffix);
        }
        // Added only after the file loop, because the heading carries the result: "Title version
        // 1.2: OK", or ": MODIFIED" followed by the indented file lines.
        sections.packages.append(heading + (fileLines.isEmpty() ? QStringLiteral(": OK") : QStringLiteral(": MODIFIED")));
        sections.packages += fileLines;
        ++sections.installedPackages;
    }
    return true;
}

void StudioSupportReport::writeOverview(QTextStream &out, const Sections &sections) const
{
    ProjectSystem *system = m_window->projectSystem();
    // Guards the uses of system below, which are reached only with a loaded solution.
    const bool solutionLoaded = system && system->solution();
    ProjectWindowInterface *projects = m_window->projectWindow();
    ProjectElement *active = solutionLoaded && projects ? projects->activeProject() : nullptr;
    out << "Overview\n--------\n";
    out << "Version: " << productFullVersionText() << "\n";
    out << "Variant: linux x64 " << productTargetName() << "\n";
    out << "Operating System: " << operatingSystemVersion() << " " << machineArchitecture() << "\n";
    out << "Processors: " << processorCount() << "\n";
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int n = 0; n < screens.size(); ++n) {
        const QScreen *screen = screens.at(n);
        out << "Display " << n << ": " << screen->geometry().width() << "x" << screen->geometry().height() << " ("
            << qRound(screen->logicalDotsPerInchX()) << "x" << qRound(screen->logicalDotsPerInchY()) << " DPI)\n";
    }
    out << "System Files: " << sections.systemFilesStatus << "\n";
    out << "Environment Options: " << (sections.modifiedOptions.isEmpty() ? "OK" : "MODIFIED") << "\n";
    out << "Installed Packages: " << sections.installedPackages << "\n";
    out << "Dump Files: " << sections.dumps.size() << "\n";
    out << commandLineText(QCoreApplication::arguments()) << "\n";
    out << "Current Working Directory: " << QDir::currentPath() << "\n";
    out << "Current Solution: " << (solutionLoaded ? system->solutionFileName() : QStringLiteral("NO SOLUTION LOADED"))
        << "\n";
    if (solutionLoaded) {
        if (active) {
            out << "Active Project: " << m_window->activeProjectName() << "\n";
            const QString configuration = m_window->buildConfiguration();
            // The processor line is optional: it is left out when the project has no Target group
            // or the resolved value is empty.
            if (const PropertyClass *target =
                    system->findPropertyValueGroup(active, configuration, QStringLiteral("Target"), false)) {
                const QString processor = system->resolvedPropertyValue(active, target, configuration);
                if (!processor.isEmpty())
                    out << "Target Processor: " << processor << "\n";
            }
        } else {
            out << "Active Project: NO ACTIVE PROJECT SELECTED\n";
        }
        out << "Active Build Configuration: " << m_window->buildConfiguration() << "\n";
    }
    out << "Installation Date: " << installationDate().toString() << "\n";
    out << "Current Date: " << QDateTime::currentDateTime().toString() << "\n\n";
}

// Lists the commands of a full build of the active project. Without a loaded solution or an active
// project the section is missing, heading included.
void StudioSupportReport::writeBuildCommandLines(QTextStream &out) const
{
    ProjectSystem *system = m_window->projectSystem();
    ProjectWindowInterface *projects = m_window->projectWindow();
    ProjectElement *active = system && system->solution() && projects ? projects->activeProject() : nullptr;
    if (!active)
        return;
    out << "Build Command Lines\n-------------------\n";
    // A setting that is not there counts as unity builds being enabled.
    const EnvironmentPropertyValue *unity =
        environmentSetting(QStringLiteral("Environment/Build/Disable Unity Build"));
    const bool unityBuildDisabled = unity && unity->booleanValue();
    // The unity choice goes to the exporter and, as a flag, to the build; both must get the same
    // value. The exporter takes the place of a real builder, and its collected lines are the
    // output.
    ExportBuilder exporter(system, m_window->createDiagnosticParser(), unityBuildDisabled);
    Builder *builders[] = {&exporter};
    // Rebuild is set so that outputs already up to date do not shorten the list.
    int flags = BuildFlag::Rebuild | BuildFlag::Quiet;
    if (unityBuildDisabled)
        flags |= BuildFlag::NoUnityBuild;
    system->build(active, m_window->buildConfiguration(), 1, builders, &exporter, flags, false, false);
    out << exporter.lines().join(QLatin1Char('\n')) << "\n";
}

void StudioSupportReport::helpAboutClicked()
{
    AboutDialog dialog(m_window);
    dialog.exec();
}

void StudioSupportReport::helpFAQClicked()
{
    // Without the links object the command does nothing, as in the two slots below.
    if (StudioLinks *links = studioLinks(m_window))
        links->externalBrowserShowRedirect(QStringLiteral("faq"));
}

void StudioSupportReport::helpSuggestionClicked()
{
    if (StudioLinks *links = studioLinks(m_window))
        links->externalBrowserShowRedirect(QStringLiteral("suggestion"));
}

void StudioSupportReport::helpSupportClicked()
{
    if (StudioLinks *links = studioLinks(m_window))
        links->externalBrowserShowRedirect(QStringLiteral("support"));
}

void StudioSupportReport::helpHomePageClicked()
{
    // The home page is a full address and is opened directly, while the slots above pass a key to
    // be redirected.
    m_window->fileOpening()->externalBrowserShowURL(QString::fromLatin1(companyWebSite()));
}
