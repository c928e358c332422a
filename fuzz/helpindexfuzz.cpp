#include "fuzz/helpindexfuzz.h"

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpsystem.h"
#include "help/historymanager.h"

#include <QApplication>
#include <QWidget>


namespace {

// The contents are widgets: an application without a display.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_helpindex";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives for the process, as libFuzzer runs
    }
}

} // namespace

int fuzzHelpIndex(const std::uint8_t *data, std::size_t size)
{
    ensureApplication();
    QWidget parent;
    HelpSystem system(&parent);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    system.readIndexBytes(bytes, QStringLiteral("fuzz input"), QStringLiteral("/help"), nullptr);
    // A second file below the first entry, as package help is read.
    HelpContentsWindow *window = system.contentsWindow();
    auto *first = dynamic_cast<ContentsListViewItem *>(window->contentsView()->topLevelItem(0));
    system.readIndexBytes(bytes, QStringLiteral("fuzz input"), QStringLiteral("/help"), first);
    for (const char *text : {"a", "flash #define $(x)", "Manual manual", ""})
        window->doSearch(QString::fromLatin1(text));
    HistoryManager results(QString(), 0);
    window->search(QStringLiteral("a"), &results);
    window->itemForUrl(QStringLiteral("file:///help/index.htm"));
    // Entries go while the index keeps its pages; the pages look again.
    delete first;
    window->doSearch(QStringLiteral("a b c"));
    system.clearContents();
    window->doSearch(QStringLiteral("a b c"));
    return 0;
}
