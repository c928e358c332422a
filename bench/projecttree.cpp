// The Project window's tree on a generated solution of 10 projects, 400
// folders and 20,000 files (or the number of files given, rounded down to a
// multiple of 400): building the rows, the first pass of the
// refresh queues after the visible rows were painted, and the drain of the
// background queue pass by pass (with the longest pass); beside it a plain
// QTreeWidget filled with the same rows, texts and icons. One line:
// "projecttree 20000 files: build <ms> ms, first pass <ms> ms, drain <ms>
// ms, longest pass <ms> ms, QTreeWidget <ms> ms, ratio <r>" (build over the
// plain fill).

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindow.h"
#include "project/projectelement.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "tests/project/minimalprojectsystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int projectCount = 10;
constexpr int foldersPerProject = 40;
int filesPerFolder = 50;

// Object files that a build has not made yet: each refresh asks for the
// path and looks at the file, as a real project system's rows do.
class BenchProjectSystem : public MinimalProjectSystem
{
public:
    using MinimalProjectSystem::MinimalProjectSystem;
    QString outputFilePath(ProjectElement *element, const QString &configuration, int) override
    {
        if (!element->isKind(ProjectElement::File))
            return QString();
        return QStringLiteral("/bench/obj/") + configuration + QLatin1Char('/') + element->fileName() + QStringLiteral(".o");
    }
    bool hasOutputFiles(ProjectElement *element, const QString &) override
    {
        return element->isKind(ProjectElement::File);
    }
};

ProjectElement *add(ProjectSystem &system, ProjectElement *parent, const char *kind, const QString &name)
{
    auto element = system.createElement(QString::fromLatin1(kind));
    if (element->isKind(ProjectElement::File))
        element->setFileName(name);
    else
        element->setDisplayName(name);
    return parent->appendChild(std::move(element));
}

void generate(ProjectSystem &system)
{
    auto root = system.createElement(QStringLiteral("solution"));
    root->setDisplayName(QStringLiteral("Generated"));
    root->setResolvedPath(QStringLiteral("/bench/generated.kwp"));
    ProjectElement *solution = root.get();
    system.setSolution(std::move(root));
    for (int p = 0; p < projectCount; ++p) {
        ProjectElement *project = add(system, solution, "project", QStringLiteral("project%1").arg(p));
        for (int d = 0; d < foldersPerProject; ++d) {
            ProjectElement *folder = add(system, project, "folder", QStringLiteral("folder%1").arg(d));
            for (int f = 0; f < filesPerFolder; ++f)
                add(system, folder, "file", QStringLiteral("src/p%1/d%2/file%3.c").arg(p).arg(d).arg((f * 37) % filesPerFolder));
        }
    }
}

// The same rows in a plain tree: texts and icons as the project tree shows
// them.
double plainFill(const QTreeWidget &model)
{
    QTreeWidget plain;
    plain.setSortingEnabled(false);
    QElapsedTimer timer;
    timer.start();
    QList<QPair<const QTreeWidgetItem *, QTreeWidgetItem *>> pending;
    for (int i = 0; i < model.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *source = model.topLevelItem(i);
        auto *copy = new QTreeWidgetItem(&plain, QStringList{source->text(0)});
        pending.append(qMakePair(source, copy));
    }
    while (!pending.isEmpty()) {
        const auto [source, copy] = pending.takeLast();
        const auto *row = static_cast<const ProjectItem *>(source);
        copy->setIcon(0, QIcon(row->pixmap(0)));
        for (int i = 0; i < source->childCount(); ++i) {
            auto *child = new QTreeWidgetItem(copy, QStringList{source->child(i)->text(0)});
            pending.append(qMakePair(static_cast<const QTreeWidgetItem *>(source->child(i)), child));
        }
    }
    plain.setSortingEnabled(true);
    plain.sortItems(0, Qt::AscendingOrder);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        filesPerFolder = std::max(1, std::atoi(argv[1]) / (projectCount * foldersPerProject));
    QTemporaryDir root;
    EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                 {QStringLiteral("UTF-8")});
    MacroTable macros;
    BenchProjectSystem system(&macros);
    generate(system);
    projectwindowtest::SolutionGuiHost host(&system);

    ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow", nullptr,
                         "$ide_project_explorer");
    window.resize(400, 800);
    QElapsedTimer timer;
    timer.start();
    int counter = 0;
    window.buildTree(system.solution(), nullptr, nullptr, ProjectWindow::countProjects(system.solution()), counter);
    const double build = timer.nsecsElapsed() / 1e6;
    window.listView()->expandAll();

    // Painting queues the visible rows urgently; the first pass does them.
    QImage image(window.size(), QImage::Format_ARGB32);
    window.render(&image);
    timer.restart();
    window.refreshNext();
    const double firstPass = timer.nsecsElapsed() / 1e6;

    double longest = firstPass;
    timer.restart();
    int passes = 0;
    while (!window.refreshQueues().isEmpty() && passes < 100000) {
        QElapsedTimer pass;
        pass.start();
        window.refreshNext();
        longest = qMax(longest, pass.nsecsElapsed() / 1e6);
        ++passes;
    }
    const double drain = timer.nsecsElapsed() / 1e6;
    const double plain = plainFill(*window.listView());
    int files = 0;
    for (QTreeWidgetItemIterator it(window.listView()); *it; ++it)
        files += static_cast<const ProjectItem *>(*it)->isFile() ? 1 : 0;
    std::printf("projecttree %d files: build %.0f ms, first pass %.0f ms, drain %.0f ms, longest pass %.0f ms, "
                "QTreeWidget %.0f ms, ratio %.2f\n",
                files, build, firstPass, drain, longest, plain, plain > 0 ? build / plain : 0.0);
    return 0;
}
