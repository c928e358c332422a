// Reads and writes a large generated JSON document (the size of a big
// language-server reply) and reports the throughput of each step.
#include "support/json.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

QString generatedDocument(int items)
{
    QString text = QStringLiteral("{\"jsonrpc\":\"2.0\",\"id\":7,\"result\":{\"isIncomplete\":false,\"items\":[");
    for (int i = 0; i < items; ++i) {
        if (i)
            text += QLatin1Char(',');
        text += QStringLiteral("{\"label\":\"symbol_%1\",\"kind\":%2,\"detail\":\"int symbol_%1(const char *\\\"name\\\", "
                               "\\u00b5s)\",\"sortText\":\"%3\",\"score\":%4,\"deprecated\":false}")
                    .arg(i)
                    .arg(i % 25)
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .arg(i * 0.125);
    }
    text += QStringLiteral("]}}");
    return text;
}

double megabytesPerSecond(qsizetype characters, qint64 nanoseconds)
{
    return nanoseconds ? double(characters) * 2 / 1e6 / (double(nanoseconds) / 1e9) : 0.0;
}

} // namespace

int main()
{
    const QString text = generatedDocument(200000);
    QElapsedTimer timer;

    timer.start();
    const JSON::Value value(text);
    const qint64 readTime = timer.nsecsElapsed();

    timer.restart();
    const QString compact = value.toText(true);
    const qint64 compactTime = timer.nsecsElapsed();

    timer.restart();
    const QString indented = value.toText(false);
    const qint64 indentedTime = timer.nsecsElapsed();

    timer.restart();
    const QList<const JSON::Value *> labels = value.values(QStringLiteral("result.items[*]label"));
    const qint64 lookupTime = timer.nsecsElapsed();

    std::printf("read      %8.1f MB/s (%lld characters)\n", megabytesPerSecond(text.size(), readTime), qlonglong(text.size()));
    std::printf("compact   %8.1f MB/s\n", megabytesPerSecond(compact.size(), compactTime));
    std::printf("indented  %8.1f MB/s\n", megabytesPerSecond(indented.size(), indentedTime));
    std::printf("values    %8.3f ms for %lld labels\n", double(lookupTime) / 1e6, qlonglong(labels.size()));
    return 0;
}
