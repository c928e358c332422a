// The Find window's run: the file list of a scope, one step of at most 1000
// lines per turn of the event loop, the status text and the end of a run.

#include "editor/companions/findcombobox.h"
#include "editor/companions/findresultswidget.h"
#include "editor/companions/findwindow.h"
#include "editor/commands/codeeditdocumentreader.h"
#include "editor/core/codeedit.h"
#include "help/historymanager.h"
#include "framework/documents/spotlightinterface.h"
#include "framework/guibuilder/propertycheckbox.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/bookmark.h"
#include "support/gui/guihost.h"
#include "support/wildcard.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

// Named: the library is compiled in unity batches.
namespace findrun {

constexpr int emptyViewFill = 3873;
constexpr int noMatchFill = 3841;

bool booleanSetting(const char *key)
{
    const EnvironmentPropertyValue *value = environmentSetting(QString::fromLatin1(key));
    return value && value->booleanValue();
}

// The suffix is added from 2 on: 3 with "%1 match" and "es" gives "3 matches". A count of 0 would
// get the singular form; statusText words that case itself.
QString plural(int count, const char *one, const char *suffix)
{
    return QString::fromLatin1(one).arg(count) + (count >= 2 ? QString::fromLatin1(suffix) : QString());
}

} // namespace findrun

// The order is fixed: the controls take the parameters first, then history, caption and patterns
// are read back from those controls, then the run fields are reset, and only then are files
// collected. File scopes continue from the event loop after this returns, while WholeIDE is
// finished within the call.
void FindWindow::search(const FindParameters &parameters, bool replace)
{
    if (m_runState != 0)
        return;
    m_results->setEmptyMessage(tr("Searching..."), findrun::emptyViewFill, -1);
    m_runParameters = parameters;
    m_lookInCombo->setCurrentIndex(parameters.context);
    m_findCombo->setText(parameters.findText);
    // The boxes write their settings: the run's options become the next defaults.
    m_useRegExpBox->setChecked(parameters.flags & FindParameters::RegularExpression);
    m_matchCaseBox->setChecked(parameters.flags & FindParameters::MatchCase);
    m_wholeWordBox->setChecked(parameters.flags & FindParameters::WholeWord);
    m_dependenciesBox->setChecked(parameters.flags & FindParameters::Dependencies);
    // A matching list item is preferred, so "*.c *.h" shows as "C Files (*.c *.h)". An empty
    // fileTypes leaves the entry as it is, and the include patterns read from it below still
    // apply.
    if (!parameters.fileTypes.isEmpty()) {
        const QString inParentheses = QLatin1Char('(') + parameters.fileTypes + QLatin1Char(')');
        QString text = parameters.fileTypes;
        for (int index = 0; index < m_fileTypeCombo->count(); ++index)
            if (m_fileTypeCombo->itemText(index).contains(inParentheses)) {
                text = m_fileTypeCombo->itemText(index);
                break;
            }
        m_fileTypeCombo->setEditText(text);
    }
    // The inverse of findParameters, which writes $(SolutionDir) for an empty field.
    m_folderCombo->setFileName(parameters.folder == QLatin1String("$(SolutionDir)") ? QString() : parameters.folder);
    m_results->setGrouping(!findrun::booleanSetting("Find In Files/Flat Output"),
                           findrun::booleanSetting("Find In Files/Collapse Results"));
    guiHost()->showWindow(this, false);
    addToHistory();
    m_lastParameters = parameters;
    m_regExp = parameters.regExp();
    updateTitle();
    m_includePatterns = fileTypePatterns();
    const EnvironmentPropertyValue *exclude = environmentSetting(QStringLiteral("Find In Files/Exclude File Types"));
    m_excludePatterns = exclude ? exclude->listValue(false).join(QLatin1Char(';')) : QString();

    m_runState = replace ? 2 : 1;
    m_filesWithMatches = m_matchCount = m_filteredOutCount = m_fileMatchCount = 0;
    m_reader.reset();
    m_interrupted = false;
    m_stepLines.clear();
    m_filesRead.clear();
    updateAppearance();
    updateStatus();
    m_refineBox->lineEdit()->clear();
    m_files.clear();
    m_nextFile = 0;
    m_folderQueue.clear();
    m_enteredFolders.clear();
    m_fileTotal = m_filesDone = 0;
    m_recursive = false;
    // For a folder scope this only queues the start folder, whose files are listed later by next;
    // for WholeIDE it adds nothing.
    collectFiles();
    if (parameters.context == WholeIDE) {
        searchEverywhere();
        finishSearch();
        return;
    }
    m_nextFile = 0;
    scheduleNext();
}

// The list may stay empty, for instance with no code editor or project active; the first call of
// next then ends the run.
void FindWindow::collectFiles()
{
    ProjectSystem *system = guiHost()->projectSystem();
    const QString configuration = guiHost()->buildConfiguration();
    const bool dependencies = m_runParameters.flags & FindParameters::Dependencies;
    switch (m_runParameters.context) {
    // The active document is taken without the pattern filters, and m_fileTotal stays 0, so it
    // shows no progress.
    case FindParameters::CurrentDocument:
        if (auto *editor = dynamic_cast<CodeEdit *>(guiHost()->activeEdit(true)))
            m_files.append(editor->path().toString());
        break;
    case FindParameters::AllOpenDocuments: {
        QStringList paths;
        for (Edit *edit : guiHost()->editors())
            if (auto *editor = dynamic_cast<CodeEdit *>(edit))
                paths.append(editor->path().toString());
        filterFiles(paths);
        break;
    }
    case FindParameters::CurrentProject:
    case FindParameters::EntireSolution: {
        ProjectElement *element = !system ? nullptr
                                  : m_runParameters.context == FindParameters::CurrentProject
                                      ? guiHost()->activeProject()
                                      : system->solution();
        if (!element)
            break;
        QStringList paths;
        system->collectFilePaths(paths, element, configuration, dependencies, nullptr);
        // std::unique drops only neighbouring duplicates, hence the sort: b.h, a.c, b.h becomes
        // a.c, b.h, b.h and then a.c, b.h. A path left in twice would be searched and counted
        // twice.
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        filterFiles(paths);
        break;
    }
    case FindParameters::SingleFolder:
    case FindParameters::FolderAndSubfolders: {
        QString folder = m_runParameters.folder;
        if (system && system->solution())
            folder = system->expandBuildMacros(system->solution(), folder, configuration);
        m_recursive = m_runParameters.context == FindParameters::FolderAndSubfolders;
        m_folderQueue.append(QDir(folder));
        break;
    }
    default:
        break;
    }
}

// An empty include list admits every path and an empty exclude list rejects none; a path matched
// by both is left out. Setting m_fileTotal here is what turns on the progress display in
// endOfFile.
void FindWindow::filterFiles(const QStringList &paths)
{
    const QList<QRegularExpression> include = wildcardList(m_includePatterns);
    const QList<QRegularExpression> exclude = wildcardList(m_excludePatterns);
    for (const QString &path : paths)
        if ((include.isEmpty() || matchesWildcardList(include, path)) &&
            (exclude.isEmpty() || !matchesWildcardList(exclude, path)))
            m_files.append(path);
    m_nextFile = 0;
    m_fileTotal = m_files.size();
}

void FindWindow::collectFolderFiles()
{
    m_files.clear();
    const QList<QRegularExpression> exclude = wildcardList(m_excludePatterns);
    // No patterns lists every file (an empty filter would list none).
    QStringList nameFilters = QDir::nameFiltersFromString(m_includePatterns);
    nameFilters.removeAll(QString());
    while (m_files.isEmpty() && !m_folderQueue.isEmpty()) {
        QDir folder = m_folderQueue.takeFirst();
        // A directory reached again (a link cycle, two links to one place)
        // is listed once.
        const QString canonical = QFileInfo(folder.absolutePath()).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, so a missing start folder is
        // skipped and the run ends without matches.
        if (canonical.isEmpty() || m_enteredFolders.contains(canonical))
            continue;
        m_enteredFolders.insert(canonical);
        folder.setNameFilters(nameFilters);
        const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Readable, QDir::Unsorted);
        for (const QFileInfo &file : files)
            if (exclude.isEmpty() || !matchesWildcardList(exclude, file.absoluteFilePath()))
                m_files.append(file.absoluteFilePath());
        if (!m_recursive)
            continue;
        // Name filters apply to directories too: with "*.c" still set, a subfolder named src would
        // not be listed.
        folder.setNameFilters({});
        const QFileInfoList folders =
            folder.entryInfoList(QDir::Dirs | QDir::Readable | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo &child : folders)
            m_folderQueue.append(QDir(child.absoluteFilePath()));
    }
    m_nextFile = 0;
}

// Waiting for a turn of the event loop lets painting and a click on Stop in between the steps.
// With the window as context object, the call is dropped if the window is destroyed first.
void FindWindow::scheduleNext()
{
    QTimer::singleShot(0, this, &FindWindow::next);
}

// The interruption is checked first, so a stopped run reads no further line. When the list is used
// up the folder queue is tried; for other scopes that queue is empty, so the list stays empty and
// the second test ends the run.
void FindWindow::next()
{
    if (m_interrupted) {
        finishSearch();
        return;
    }
    if (m_nextFile >= m_files.size()) {
        collectFolderFiles();
        if (m_nextFile >= m_files.size()) {
            finishSearch();
            return;
        }
    }
    // The reader outlives a step: a long file goes on with the line number and match count the
    // last step left, and only a new file resets them.
    if (!m_reader) {
        // From the open code editor of the file when there is one.
        m_reader = std::make_unique<CodeEditDocumentReader>(Path(m_files.at(m_nextFile)));
        m_readerLine = 0;
        m_fileMatchCount = 0;
        m_filesRead.append(m_reader->path().toString());
    }
    readStep();
}

void FindWindow::readStep()
{
    int read = 0;
    QString matched;
    // A plain text matched with case can only match a line that contains it:
    // the cheap test spares the expression most lines. (Without case the
    // expression's case folding decides alone.)
    const bool literal = !(m_runParameters.flags & FindParameters::RegularExpression) &&
                         (m_runParameters.flags & FindParameters::MatchCase);
    // Lines are looked at in place; only a line that may match is copied.
    QStringView line;
    bool more = true;
    // The limit is tested before readLine, because a line fetched after the limit would be lost to
    // the next step. A file of 2500 lines takes steps of 1000, 1000 and 500, the last one leaving
    // the loop with more false.
    while (read < linesPerStep && (more = m_reader->readLine(line))) {
        if (!literal || line.contains(m_runParameters.findText)) {
            const QString text = line.toString();
            QRegularExpressionMatch match;
            // One call per line gives at most one result for it, however often the text occurs
            // there, so the match count is a count of lines.
            const int column = findInText(m_regExp, text, 0, m_runParameters.flags & FindParameters::WholeWord,
                                          matched, &match);
            if (column >= 0) {
                m_results->addResult(m_reader->path(), column, m_readerLine, int(match.capturedLength()), text);
                if (m_fileMatchCount == 0)
                    ++m_filesWithMatches;
                ++m_fileMatchCount;
                ++m_matchCount;
            }
        }
        ++m_readerLine;
        ++read;
    }
    m_stepLines.append(read);
    Q_EMIT stepRead(read);
    // A step that read its full share may have stopped just before the end;
    // the next step finds out (and reads no line then).
    if (more && read == linesPerStep) {
        scheduleNext();
        return;
    }
    endOfFile();
}

void FindWindow::endOfFile()
{
    // Replacing waits until the file has been read to its end and is left to the editor, which is
    // opened only for a file with matches. A run stopped between two steps of a file does not get
    // here for it, while files replaced earlier keep their changes.
    if (m_runState == 2 && m_fileMatchCount > 0) {
        auto *editor = qobject_cast<CodeEdit *>(
            guiHost()->openTextFile(m_reader->path().toString(), 0, QString(), QPixmap(), nullptr));
        if (editor)
            editor->replaceAll(m_runParameters);
    }
    m_reader.reset();
    if (m_fileTotal != 0)
        ++m_filesDone;
    // A run over many small files would repaint the status and progress
    // after each one: while it runs they follow at most every 100 ms (the
    // end of the run shows the final status).
    if (!m_statusShown.isValid() || m_statusShown.hasExpired(100)) {
        updateStatus();
        if (m_fileTotal != 0) {
            // The cast avoids integer division: 3 of 12 files give 0.25, not 0.
            m_refineBox->lineEdit()->setProgress(double(m_filesDone) / m_fileTotal);
            m_refineBox->lineEdit()->update();
        }
    }
    ++m_nextFile;
    scheduleNext();
}

// The step already scheduled sees the flag and calls finishSearch. The state goes to 0 at once so
// that the buttons return to their idle form without waiting for it.
void FindWindow::stopFind()
{
    m_runState = 0;
    m_interrupted = true;
    updateAppearance();
}

// Three matches in two files, one of them hidden by the refine text, read "Search complete - 3
// matches in 2 files - 1 filtered out". The file count is left out for the current document.
QString FindWindow::statusText() const
{
    QString text = m_runState != 0 ? tr("Searching") : m_interrupted ? tr("Interrupted") : tr("Search complete");
    text += QStringLiteral(" - ");
    if (m_matchCount == 0) {
        text += tr("no matches");
    } else {
        text += findrun::plural(m_matchCount, "%1 match", "es");
        if (m_lastParameters.context != FindParameters::CurrentDocument)
            text += findrun::plural(m_filesWithMatches, " in %1 file", "s");
        if (m_filteredOutCount != 0)
            text += QStringLiteral(" - ") + tr("%1 filtered out").arg(m_filteredOutCount);
    }
    // Matches past the results tree's limit are counted but not listed.
    if (const int unlisted = m_results->unlistedCount(); unlisted > 0)
        text += QStringLiteral(" - ") + tr("%1 not listed").arg(unlisted);
    return text;
}

void FindWindow::updateStatus()
{
    m_statusShown.start();
    if (m_runState == 0)
        m_refineBox->lineEdit()->setProgress(0);
    m_refineBox->setHintText(statusText());
}

// The state is cleared first because updateAppearance and updateStatus read it. m_interrupted is
// kept, so the final status can tell a stopped run from a complete one.
void FindWindow::finishSearch()
{
    m_runState = 0;
    updateAppearance();
    updateStatus();
    m_results->showResults();
    m_results->setEmptyMessage(tr("No results"), findrun::emptyViewFill, -1);
    m_reader.reset();
}

// With 1200 matches, 200 of them past the listing limit and 30 shown, 1200 - 200 - 30 = 970 count
// as filtered out. That number must be set before updateStatus, which prints it.
void FindWindow::filterResults()
{
    const QString text = m_refineBox->lineEdit()->text();
    const int shown = m_results->refineResults(text);
    StudioLineEdit *edit = m_refineBox->lineEdit();
    if (text.isEmpty())
        edit->setBadge(QString());
    else if (shown < 1)
        edit->setBadge(tr("No match"), StudioLinearGradient(findrun::noMatchFill));
    else if (shown == 1)
        edit->setBadge(tr("1 submatch"));
    else
        edit->setBadge(tr("%1 submatches").arg(shown));
    // Matches past the listing limit are not hidden by the refine text.
    m_filteredOutCount = m_matchCount - m_results->unlistedCount() - shown;
    updateStatus();
}

// Asks the objects of the main window that implement SpotlightInterface, gathers their answers in
// a temporary HistoryManager and lists them as URLs. This happens in one call with no steps
// between which to stop; an empty find text lists nothing.
void FindWindow::searchEverywhere()
{
    if (m_lastParameters.findText.isEmpty())
        return;
    // Grouping is forced on here, overriding the Flat Output choice applied in search.
    m_results->setGrouping(true, findrun::booleanSetting("Find In Files/Collapse Results"));
    HistoryManager matches(QString(), 0);
    QWidget *window = guiHost()->mainWindow();
    if (window) {
        for (QObject *object : window->findChildren<QObject *>())
            if (auto *searcher = dynamic_cast<SpotlightInterface *>(object))
                searcher->spotlightFind(m_lastParameters.findText, &matches);
        // findChildren returns descendants only, so the window itself is asked separately.
        if (auto *searcher = dynamic_cast<SpotlightInterface *>(window))
            searcher->spotlightFind(m_lastParameters.findText, &matches);
    }
    const QList<Bookmark> records = matches.items({16, 1}, 9999);
    QSet<QString> groups;
    for (const Bookmark &record : records) {
        m_results->addURLResult(record.channel(), QUrl(record.url()), record.title());
        groups.insert(record.channel());
    }
    // The listed records are this scope's matches, their groups its files.
    m_matchCount = int(records.size());
    m_filesWithMatches = int(groups.size());
    m_results->showResults();
}
