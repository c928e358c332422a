// Reads and writes a large generated JSON document (the size of a big
// language-server reply) beside Qt's own JSON reader and writer
// (QJsonDocument) on the same document, in turns in one run, and prints
// the medians side by side with their ratio.
#include "bench/median.h"
#include "support/json.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <cstdio>
#include <functional>
#include <vector>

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

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// One comparison: each side's median of `rounds` runs, taken in turns.
struct Pair
{
    std::vector<double> ours, peer;
    void print(const char *what, double megabytes) const
    {
        const double a = median(ours), b = median(peer);
        std::printf("%-18s ours %7.1f ms (%6.1f MB/s), QJsonDocument %7.1f ms (%6.1f MB/s), ratio %.2f\n", what, a,
                    megabytes / (a / 1e3), b, megabytes / (b / 1e3), a / b);
    }
};

} // namespace

int main()
{
    const QString text = generatedDocument(200000);
    const QByteArray utf8 = text.toUtf8();
    const double megabytes = double(utf8.size()) / 1e6;
    constexpr int rounds = 5;

    Pair read, decodeAndRead, compact;
    for (int round = 0; round < rounds; ++round) {
        // Each document is dropped inside its timing: a reader's tree is
        // freed as part of the work of every reply.
        read.ours.push_back(milliseconds([&] { const JSON::Value value(text); }));
        read.peer.push_back(milliseconds([&] { const QJsonDocument document = QJsonDocument::fromJson(utf8); }));
        decodeAndRead.ours.push_back(milliseconds([&] { const JSON::Value value(QString::fromUtf8(utf8)); }));
        decodeAndRead.peer.push_back(read.peer.back());
    }
    const JSON::Value value(text);
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    for (int round = 0; round < rounds; ++round) {
        compact.ours.push_back(milliseconds([&] { const QString written = value.toText(true); }));
        compact.peer.push_back(milliseconds([&] { const QByteArray written = document.toJson(QJsonDocument::Compact); }));
    }
    std::vector<double> indented, lookups;
    qsizetype labels = 0;
    for (int round = 0; round < rounds; ++round) {
        indented.push_back(milliseconds([&] { const QString written = value.toText(false); }));
        lookups.push_back(milliseconds([&] { labels = value.values(QStringLiteral("result.items[*]label")).size(); }));
    }

    std::printf("document %.1f MB (UTF-8), %lld characters\n", megabytes, qlonglong(text.size()));
    read.print("read", megabytes);
    decodeAndRead.print("decode and read", megabytes);
    compact.print("write compact", megabytes);
    std::printf("%-18s ours %7.1f ms\n", "write indented", median(indented));
    std::printf("%-18s ours %7.3f ms for %lld labels\n", "values", median(lookups), qlonglong(labels));
    return 0;
}
