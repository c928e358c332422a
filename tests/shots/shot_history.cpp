// A History window for review (history-group.png): records grouped by their
// pin, with the rating and pin columns, one row selected; and the same list
// in the flat view (history-flat.png). Exits 1 when a probe fails: the
// group view shows its two group rows and the header its three columns.

#include "tests/shots/shotsheet.h"

#include "help/historylistview.h"
#include "help/historymanager.h"
#include "help/historywindow.h"
#include "settings/environment/environmentsettings.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyleFactory>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTemporaryDir root;
    EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                 QStringList{QStringLiteral("UTF-8")});
    bool ok = true;

    HistoryManager list(QString(), 1);
    const struct
    {
        const char *url;
        const char *title;
        int rating;
        bool pinned;
    } rows[] = {
        {"https://example.org/boards", "Evaluation boards", 5, true},
        {"/work/blinky/src/main.c", "main.c", 3, true},
        {"https://example.org/errata", "Silicon errata", 1, false},
        {"/work/blinky/startup.s", "startup.s", 0, false},
        {"https://example.org/forum", "Forum: flash loaders", 4, false},
    };
    for (const auto &row : rows) {
        Bookmark record(QString::fromLatin1(row.url), -1, -1, QString::fromLatin1(row.title), 0, 0, row.rating,
                        QString(), 0);
        record.setPinned(row.pinned);
        list.store(record);
    }
    HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
    window.setGroupSettings({1, 3, 10}, {0, 10}, HistorySortKeys{10, 1, 0});
    window.groupView();
    window.resize(420, 300);
    window.show();
    HistoryListView *view = window.listView();
    view->header()->resizeSection(0, 220);
    view->header()->resizeSection(1, 96);
    view->setCurrentItem(view->topLevelItem(0)->child(1));
    QApplication::processEvents();
    QImage image = window.grab().toImage();
    if (view->topLevelItemCount() != 2 || view->columnCount() != 3) {
        std::fprintf(stderr, "probe failed: %d group rows, %d columns\n", view->topLevelItemCount(),
                     view->columnCount());
        ok = false;
    }
    ok = probe(image, QPoint(image.width() - 4, image.height() - 4), view->palette().color(QPalette::Base),
               "list background", 24) && ok;
    image.save(output + QStringLiteral("/history-group.png"));

    window.setFlatSortKeys(HistorySortKeys{10, 1, 0});
    window.flatView();
    QApplication::processEvents();
    window.grab().toImage().save(output + QStringLiteral("/history-flat.png"));
    return ok ? 0 : 1;
}
