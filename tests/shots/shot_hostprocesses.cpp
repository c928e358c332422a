// The host processes dialog for review, over a made-up process folder with a
// name holding a line feed and parentheses (hostprocesses-dialog.png), and
// filtered to two rows (hostprocesses-filtered.png). Exits 1 when the
// Attach button is not enabled with a process chosen.

#include "tests/shots/shotsheet.h"

#include "debugger/host/gui/hostprocessesdialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void addProcess(const QTemporaryDir &root, int id, const QByteArray &name)
{
    const QString folder = root.filePath(QString::number(id));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/comm"));
    if (file.open(QIODevice::WriteOnly))
        file.write(name + '\n');
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTemporaryDir root;
    const std::pair<int, const char *> processes[] = {
        {1, "systemd"}, {412, "bash"}, {977, "sleep"}, {1203, "gdb"}, {1377, "program (copy)"},
        {2048, "a\nb"}, {3120, "bashful"}, {4001, "kworker/0:1"},
    };
    for (const auto &[id, name] : processes)
        addProcess(root, id, name);

    HostProcessesDialog dialog(nullptr, root.path());
    dialog.setWindowTitle(QStringLiteral("Attach"));
    dialog.show();
    QApplication::processEvents();
    dialog.grab().save(output + QStringLiteral("/hostprocesses-dialog.png"));
    bool ok = dialog.attachButton()->isEnabled();

    dialog.setFilter(QStringLiteral("BASH"));
    QApplication::processEvents();
    dialog.grab().save(output + QStringLiteral("/hostprocesses-filtered.png"));
    ok = ok && dialog.attachButton()->isEnabled();
    if (!ok)
        std::fprintf(stderr, "probe failed: Attach is disabled with a process chosen\n");
    return ok ? 0 : 1;
}
