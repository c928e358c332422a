#pragma once

// The Find window: a dock window that searches, and optionally replaces,
// text over a scope (the current document, all open documents, the current
// project, the solution, a folder with or without its subfolders, or every
// window of the IDE that answers a text search) and lists the matches in a
// FindResultsWidget. A run reads one file at a time, at most 1000 lines a
// step, and yields to the event loop between steps through a zero-delay
// timer (findwindowrun.cpp); the refine box shows the run's status as its
// hint and filters the listed results.
//
// Folder runs follow symbolic links but enter every directory once (by its
// canonical path), so a link cycle ends.

#include "framework/docking/studiodockwindow.h"
#include "framework/documents/locateinterface.h"
#include "support/findparameters.h"
#include "support/path.h"

#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <memory>

class CodeEditDocumentReader;
class DisclosureWidget;
class EnvironmentPropertyValue;
class FileSelectorComboBox;
class FindComboBox;
class FindResultsWidget;
class PropertyCheckBox;
class QLabel;
class QToolButton;
class SearchBox;
class StudioComboBox;

class FindWindow : public StudioDockWindow, public LocateInterface
{
    Q_OBJECT

public:
    // The look-in choice that searches the IDE's windows instead of files.
    static constexpr int WholeIDE = 6;
    // Lines read in one step of a run.
    static constexpr int linesPerStep = 1000;

    FindWindow(const QString &title, const QIcon &icon, const char *dockSiteName, QWidget *parent = nullptr,
               const char *objectName = "FindWindow", Qt::WindowFlags flags = {});
    ~FindWindow() override;

    QString defaultDockSite() const { return QStringLiteral("DockLeftMiddle"); }
    QString dockSite(const QString &perspective) const override;

    void locateNext() override;
    void locatePrevious() override;

    void setFindText(const QString &text);
    // Selects a look-in choice without storing it as the user's choice.
    void setContext(int index);
    // Starts a run; ignored while one is active.
    void search(const FindParameters &parameters, bool replace);

    FindParameters findParameters() const;
    // The patterns of the file-type entry: the text inside its last
    // parentheses when it has them, split at commas, semicolons and blanks.
    QString fileTypePatterns() const;
    // The file-type entry's text for a registered file-dialog filter row
    // ("C Files|c;h" gives "C Files (*.c *.h)"); empty for a row without '|'.
    static QString fileTypeItem(const QString &row);
    void addToHistory();

    // --- For tests and the status line.
    int runState() const { return m_runState; }
    int matchCount() const { return m_matchCount; }
    int filesWithMatches() const { return m_filesWithMatches; }
    QString statusText() const;
    // The lines read by each step of the run so far, and the files in the
    // order they were opened.
    const QList<int> &stepLineCounts() const { return m_stepLines; }
    const QStringList &filesRead() const { return m_filesRead; }
    FindResultsWidget *results() const { return m_results; }
    FindComboBox *findCombo() const { return m_findCombo; }
    FindComboBox *replaceCombo() const { return m_replaceCombo; }
    StudioComboBox *lookInCombo() const { return m_lookInCombo; }
    StudioComboBox *fileTypeCombo() const { return m_fileTypeCombo; }
    FileSelectorComboBox *folderCombo() const { return m_folderCombo; }
    QWidget *folderBox() const { return m_folderBox; }
    QLabel *folderLabel() const { return m_folderLabel; }
    QToolButton *findButton() const { return m_findButton; }
    QToolButton *replaceButton() const { return m_replaceButton; }
    DisclosureWidget *optionsDisclosure() const { return m_optionsDisclosure; }
    SearchBox *refineBox() const { return m_refineBox; }

Q_SIGNALS:
    // A step of the run has read `lines` lines (stepLineCounts ends with
    // them); the next step is yet to come.
    void stepRead(int lines);

public Q_SLOTS:
    void findAllOrStop();
    void findAll();
    void replaceAllOrStop();
    void replaceAll();
    void stopFind();
    void findStringChanged(const QString &text);
    void findStringReturnPressed();
    void replaceStringChanged(const QString &text);
    void refineResultsConcealed();
    void refineResultsRevealed();
    void filterResults();
    void updateTitle();
    void updateAppearance();
    void contextChanged();
    void fileTypeChanged();
    void optionsRevealed();
    void optionsConcealed();
    void next();

private:
    void buildTopRow(QBoxLayout *layout);
    void buildOptionsPanel(QBoxLayout *layout);
    PropertyCheckBox *addCheckBox(QBoxLayout *layout, const char *key, const QString &text);

    // --- The run (findwindowrun.cpp).
    void filterFiles(const QStringList &paths);
    void collectFolderFiles();
    void collectFiles();
    void readStep();
    void endOfFile();
    void updateStatus();
    void finishSearch();
    void searchEverywhere();
    void scheduleNext();

    FindComboBox *m_findCombo = nullptr;
    FindComboBox *m_replaceCombo = nullptr;
    StudioComboBox *m_lookInCombo = nullptr;
    StudioComboBox *m_fileTypeCombo = nullptr;
    FileSelectorComboBox *m_folderCombo = nullptr;
    QWidget *m_optionsPanel = nullptr;
    QWidget *m_folderBox = nullptr;
    int m_runState = 0;
    FindParameters m_lastParameters;
    PropertyCheckBox *m_useRegExpBox = nullptr;
    PropertyCheckBox *m_matchCaseBox = nullptr;
    PropertyCheckBox *m_wholeWordBox = nullptr;
    PropertyCheckBox *m_dependenciesBox = nullptr;
    QToolButton *m_findButton = nullptr;
    QToolButton *m_replaceButton = nullptr;
    QLabel *m_folderLabel = nullptr;
    SearchBox *m_refineBox = nullptr;
    DisclosureWidget *m_optionsDisclosure = nullptr;
    FindResultsWidget *m_results = nullptr;

    // --- Run fields.
    int m_filesWithMatches = 0;
    int m_matchCount = 0;
    int m_filteredOutCount = 0;
    int m_fileMatchCount = 0;
    // The file being read (null between files) and the lines read from it.
    std::unique_ptr<CodeEditDocumentReader> m_reader;
    int m_readerLine = 0;
    bool m_interrupted = false;
    int m_fileTotal = 0;
    int m_filesDone = 0;
    QString m_includePatterns;
    QString m_excludePatterns;
    QRegularExpression m_regExp;
    FindParameters m_runParameters;
    QStringList m_files;
    int m_nextFile = 0;
    bool m_recursive = false;
    QList<QDir> m_folderQueue;
    // Canonical paths of the directories listed by this run.
    QSet<QString> m_enteredFolders;
    QList<int> m_stepLines;
    QStringList m_filesRead;
    // When the status was last shown during a run.
    QElapsedTimer m_statusShown;
};
