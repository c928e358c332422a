// Quick open's refiltering over 100,000 generated paths beside fzf
// --filter over the same paths, for a few typed filters. The entries are
// the open files of a stand-in main window, so the dialog matches the file
// names; fzf is told to match the last path component (-d / --nth -1),
// exactly (-e) and without sorting, which is the same question. Prints per
// filter: the rows shown, the matching-and-ranges step, the whole refilter
// with its rows, and fzf's time (a process of its own reading the paths,
// start-up included), best of several runs each.

#include "framework/choosers/quickopendialog.h"
#include "framework/documents/virtualstore.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int pathCount = 100000;
constexpr int runs = 5;

class BenchHost : public WindowOnlyGuiHost
{
public:
    QList<OpenEditor> openEditors() const override { return editors; }
    QList<OpenEditor> editors;
};

QStringList generatedPaths()
{
    static const char *const words[] = {"main", "uart", "spi", "clock", "board", "startup", "flash", "timer",
                                        "adc", "dma", "usb", "gpio", "system", "irq", "util", "string"};
    static const char *const extensions[] = {"c", "h", "s", "cpp", "ld"};
    QStringList paths;
    paths.reserve(pathCount);
    quint32 state = 12345;
    for (int i = 0; i < pathCount; ++i) {
        state = state * 1103515245u + 12345u;
        const char *word = words[(state >> 8) % 16];
        const char *extension = extensions[(state >> 16) % 5];
        paths.append(QStringLiteral("/work/project%1/src/module%2/%3_%4.%5")
                         .arg(i % 37)
                         .arg((state >> 4) % 211)
                         .arg(QLatin1String(word))
                         .arg(i)
                         .arg(QLatin1String(extension)));
    }
    return paths;
}

double bestOf(const std::function<void()> &step, const std::function<void()> &setup = {})
{
    double best = 1e18;
    for (int run = 0; run < runs; ++run) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        step();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList paths = generatedPaths();
    BenchHost host;
    for (const QString &path : paths)
        host.editors.append({nullptr, path, QIcon()});
    setGuiHost(&host);

    QElapsedTimer listing;
    listing.start();
    QuickOpenDialog dialog(VirtualStore::Location(VirtualStore::OpenFiles));
    std::printf("listing %d open files (names, sort, first refilter): %.1f ms\n", pathCount,
                listing.nsecsElapsed() / 1e6);

    QTemporaryDir directory;
    const QString input = directory.filePath(QStringLiteral("paths.txt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(paths.join(QLatin1Char('\n')).toUtf8());
        file.write("\n");
    }
    const QString fzf = QStandardPaths::findExecutable(QStringLiteral("fzf"));
    if (fzf.isEmpty())
        std::printf("fzf is missing (Debian fzf): its column stays empty\n");

    std::printf("%-8s %8s %12s %14s %10s %8s\n", "filter", "rows", "match ms", "refilter ms", "fzf ms", "fzf rows");
    for (const char *typed : {"main", "uart_1", "c", "dma_9999", "zz"}) {
        const QString filter = QString::fromLatin1(typed);
        int current = -1;
        int shown = 0;
        const double match = bestOf([&] {
            shown = int(QuickOpenDialog::narrowed(dialog.store()->entries(), filter, &current).size());
        });
        // From another text, so that every run refilters.
        const double refilter = bestOf([&] { dialog.lineEdit()->setText(filter); },
                                       [&] { dialog.lineEdit()->setText(QStringLiteral("-")); });
        double fzfTime = -1;
        int fzfRows = -1;
        if (!fzf.isEmpty()) {
            fzfTime = bestOf([&] {
                QProcess process;
                process.setStandardInputFile(input);
                process.start(fzf, {QStringLiteral("--filter=") + filter, QStringLiteral("-e"),
                                    QStringLiteral("--no-sort"), QStringLiteral("-d"), QStringLiteral("/"),
                                    QStringLiteral("--nth"), QStringLiteral("-1")});
                process.waitForFinished(60000);
                fzfRows = int(process.readAllStandardOutput().count('\n'));
            });
        }
        std::printf("%-8s %8d %12.2f %14.2f %10.2f %8d\n", typed, shown, match, refilter, fzfTime, fzfRows);
        if (dialog.listBox()->count() != shown)
            std::printf("  (the list shows %d rows)\n", dialog.listBox()->count());
    }
    setGuiHost(nullptr);
    return 0;
}
