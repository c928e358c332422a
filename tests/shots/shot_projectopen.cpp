// The project-open dialog for review (projectopen.png): a fixture folder with
// the name part "ma" typed, the places bar on the left, the size and date
// columns, the first row beginning with the name part selected and the
// history buttons after one folder step. Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/choosers/projectopendialog.h"
#include "framework/documents/virtualstore.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QToolButton>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    WindowOnlyGuiHost host;
    setGuiHost(&host);

    const QDir root(QDir::tempPath() + QStringLiteral("/projectopen-shot-%1").arg(QCoreApplication::applicationPid()));
    QDir(root.path()).removeRecursively();
    QDir(root.path()).mkpath(QStringLiteral("board/src/drivers"));
    QDir(root.path()).mkpath(QStringLiteral("board/make"));
    int size = 300;
    for (const char *name : {"src/main.c", "src/Makefile", "src/uart.c", "src/startup.s", "src/memory_map.ld",
                             "src/readme.txt", "src/main.h"}) {
        QFile file(root.filePath(QStringLiteral("board/") + QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'x'));
        size = size * 7 + 11;
    }

    ProjectOpenDialog dialog(nullptr, int(VirtualStore::Home));
    dialog.store()->setLocation(VirtualStore::Location(VirtualStore::Folder, root.filePath(QStringLiteral("board"))));
    dialog.store()->goToFolder(root.filePath(QStringLiteral("board/src")));
    dialog.searchBox()->lineEdit()->setText(QStringLiteral("ma"));
    dialog.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    bool ok = true;
    if (!dialog.backButton()->isEnabled()) {
        std::fprintf(stderr, "probe failed: Back is not enabled after a folder step\n");
        ok = false;
    }
    const QList<QTreeWidgetItem *> selected = dialog.listView()->selectedItems();
    if (selected.isEmpty() || !selected.first()->text(0).startsWith(QStringLiteral("ma"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "probe failed: no row beginning with \"ma\" is selected\n");
        ok = false;
    }
    dialog.grab().save(output + QStringLiteral("/projectopen.png"));
    setGuiHost(nullptr);
    QDir(root.path()).removeRecursively();
    return ok ? 0 : 1;
}
