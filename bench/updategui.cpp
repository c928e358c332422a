// The central command refresh (StudioWindow::updateGUI) with 100 open
// stand-in editors and the full command table, once with the focus in an
// editor and once in a widget nested in a plain container, beside a loop that
// sets the enabled state of the same commands directly. Prints the time per
// call of each (median of repeated runs, the two timed in turn) and the
// median ratio.
// Targets: under 1 ms per call and within 5 times the plain loop.

#include "framework/documents/edit.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/commandrows.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "bench/median.h"
#include "settings/environment/environmentsettings.h"
#include "support/path.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int editorCount = 100;
// Calls per run; the first argument sets another count (a profile wants
// longer runs).
int calls = 2000;
constexpr int runs = 15;

class BenchWindow : public StudioWindow
{
public:
    BenchWindow() : StudioWindow(nullptr, QStringLiteral("templates.xml")) {}
    QString targetName() const override { return QStringLiteral("none"); }
    bool isTargetConnected() const override { return false; }
    int debugSessionCount() const override { return 0; }
    SymbolicDebuggerInterface *debugger() const override { return nullptr; }
    // No target: the debug operations do nothing.
    void debugStopClicked() override {}
    void debugRestartClicked() override {}
    void startDebugging(ProjectElement *, const QString &, int) override {}
    void downloadProject(ProjectElement *, const QString &) override {}
    void verifyProject(ProjectElement *, const QString &) override {}
};

// An editor that can do every other command.
class StandInEditor : public QLineEdit, public Edit
{
public:
    explicit StandInEditor(int number) : m_path(QStringLiteral("/src/module%1.c").arg(number)) {}
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    Path path() const override { return m_path; }
    void setReadOnly(ModState, bool) override {}
    bool load(const Path &) override { return true; }
    bool isModified() const override { return false; }
    bool isReadOnly() const override { return false; }
    void setUnmodified() override {}
    bool save() override { return true; }
    bool close(bool) override { return true; }
    void setTitle(const QString &title) override { setWindowTitle(title); }
    bool isCommandEnabled(int command) const override { return command % 2 == 0; }
    QString statusText() const override { return QStringLiteral("Ln 1 Col 1"); }

private:
    Path m_path;
};

// The commands the refresh sets: its rows and the commands it sets by hand.
QList<QAction *> refreshedCommands()
{
    QList<const char *> names;
    for (const CommandRow &row : CommandRows::clipboard)
        names << row.command;
    for (int i = 0; i < CommandRows::editingCount; ++i)
        names << CommandRows::editing[i].command;
    for (int i = 0; i < CommandRows::filesCount; ++i)
        names << CommandRows::files[i].command;
    names << "EditInsertFile" << "EditSelectAll" << "EditGoToLine" << "FileClose" << "EditGoToDefinition"
          << "EditGoToDeclaration" << "EditFindInclude" << "EditFindSymbol" << "EditRenameSymbol"
          << "ProjectAddNewProject" << "ViewProperties" << "ProjectAddExistingItem" << "ProjectAddLinkToSolution"
          << "ProjectAddNewFileToSelection" << "ProjectAddExistingFileToSelection" << "ProjectNewFolder"
          << "ProjectAddNewFile" << "FileNewFile" << "FileCloseSolution";
    QList<QAction *> commands;
    for (const char *name : std::as_const(names)) {
        if (QAction *command = commandTable->findCommand(QLatin1String(name)))
            commands << command;
    }
    return commands;
}

// Microseconds per call of one step, over `calls` calls.
template<typename Step>
double timeOneRun(Step step)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        step(i);
    return double(timer.nsecsElapsed()) / 1000.0 / calls;
}

// The refresh and the plain loop timed in turn, run after run, so that a
// change of the machine's load falls on both alike: the median times and
// the median of the runs' ratios.
struct Measured
{
    double refresh;
    double plain;
    double ratio;
};

template<typename Refresh, typename Plain>
Measured measure(Refresh refresh, Plain plain)
{
    std::vector<double> refreshTimes, plainTimes, ratios;
    for (int run = 0; run < runs; ++run) {
        refreshTimes.push_back(timeOneRun(refresh));
        plainTimes.push_back(timeOneRun(plain));
        ratios.push_back(plainTimes.back() > 0 ? refreshTimes.back() / plainTimes.back() : 0.0);
    }
    return {median(refreshTimes), median(plainTimes), median(ratios)};
}

void report(const char *what, const Measured &measured)
{
    std::printf("%-28s updateGUI %8.1f us/call   plain loop %8.1f us/call   ratio %5.1f\n", what, measured.refresh,
                measured.plain, measured.ratio);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc > 1 && std::atoi(argv[1]) > 0)
        calls = std::atoi(argv[1]);
    QTemporaryDir directory;
    auto settings = std::make_unique<EnvironmentSettings>(false, directory.filePath(QStringLiteral("shared")),
                                                          directory.filePath(QStringLiteral("version")),
                                                          QStringList{QStringLiteral("UTF-8")});
    BenchWindow window;
    window.show();
    QList<StandInEditor *> editors;
    for (int i = 0; i < editorCount; ++i) {
        editors << new StandInEditor(i);
        window.addEditor(editors.last(), nullptr);
    }
    const QList<QAction *> commands = refreshedCommands();
    // Each command gets the same state at every call, as in a refresh
    // where nothing changed.
    std::vector<bool> states;
    for (QAction *command : commands)
        states.push_back(command->objectName().size() % 2 == 0);
    const auto plainLoop = [&commands, &states](int) {
        for (qsizetype i = 0; i < commands.size(); ++i)
            commands[i]->setEnabled(states[size_t(i)]);
    };

    editors.last()->setFocus();
    app.processEvents();
    const Measured inEditor = measure([&window](int) { window.updateGUI(nullptr); }, plainLoop);

    auto *outer = new QWidget(&window);
    auto *middle = new QWidget(outer);
    auto *field = new QLineEdit(middle);
    outer->setLayout(new QVBoxLayout);
    outer->layout()->addWidget(middle);
    middle->setLayout(new QVBoxLayout);
    middle->layout()->addWidget(field);
    outer->show();
    field->setFocus();
    app.processEvents();
    const Measured inWidget = measure([&window](int) { window.updateGUI(nullptr); }, plainLoop);

    std::printf("%lld commands, %d editors\n", static_cast<long long>(commands.size()), editorCount);
    report("focus in an editor", inEditor);
    report("focus in a nested widget", inWidget);
    return 0;
}
