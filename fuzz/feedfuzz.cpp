/*
 * Parses the bytes once and reads the resulting document twice into the same list, using the first
 * count as the yardstick for the second. A feed that does not parse ends the run early and counts
 * as a pass.
 */
#include "fuzz/feedfuzz.h"

#include "help/historymanager.h"

#include <QApplication>
#include <QDomDocument>
#include <QUrl>

#include <cstdlib>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_feed";
    static char *argv[] = {name, nullptr};
    // An application that already exists in the process is used as it is, since Qt allows only
    // one.
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives for the process, as libFuzzer runs
    }
}

bool isWebLink(const QString &url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return url.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

int fuzzFeed(const std::uint8_t *data, std::size_t size)
{
    ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QDomDocument document;
    if (!HistoryManager::parseFeed(bytes, document))
        return 0;
    HistoryManager news(QString(), 1);
    news.readFeed(document);
    const qsizetype once = news.items({}, 0).size();
    if (once > 1000)
        std::abort();
    // A second reading replaces, never adds.
    news.readFeed(document);
    if (news.items({}, 0).size() != once)
        std::abort();
    for (int field = 0; field <= 27; ++field)
        news.items(HistorySortKeys{field, 12, 1}, 100);
    for (Bookmark record : news.items({}, 0)) {
        if (!isWebLink(record.url()))
            std::abort();
        for (int field = 0; field <= 27; ++field)
            record.value(field);
    }
    return 0;
}
