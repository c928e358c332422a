/*
 * Every auto the parser returns is checked against the rules, then the same parser reads the line
 * again, so that state left over from the first reading would show as a difference.
 */
#include "fuzz/autoslinefuzz.h"

#include "debugwindows/model/autoslineparser.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdlib>

int fuzzAutosLine(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const QString line = QString::fromUtf8(parts.value(0));
    QList<QStringList> skipLists;
    // Parts after the third are ignored. An empty part still gives a list, holding one empty word,
    // since split() keeps empty pieces.
    for (qsizetype i = 1; i < parts.size() && i <= 2; ++i)
        skipLists.append(QString::fromUtf8(parts[i]).split(QLatin1Char('\n')));
    AutosLineParser parser(skipLists);
    const QStringList autos = parser.autos(line);
    for (const QString &text : autos) {
        if (text.isEmpty() || text != text.simplified() || AutosLineParser::changesTarget(text))
            std::abort();
        for (const QStringList &list : std::as_const(skipLists))
            if (list.contains(text))
                std::abort();
    }
    // The same line read again gives the same autos.
    if (parser.autos(line) != autos)
        std::abort();
    return 0;
}
