#include "project/uptodatecheck.h"

#include "project/builder.h"

#include <QDir>
#include <QFileInfo>

namespace {

void explain(Builder *builder, bool quiet, const QString &text)
{
    if (builder && !quiet)
        builder->outOfDateReason(text);
}

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

bool outputFileExists(const QString &directory, const QString &fileName, QString &path, QDateTime &modified,
                      Builder *builder, bool quiet, bool testEmpty)
{
    path = QDir(directory).filePath(fileName);
    const QFileInfo file(path);
    if (!file.exists()) {
        explain(builder, quiet, fileName + QStringLiteral(" does not exist."));
        return false;
    }
    if (testEmpty && file.size() == 0) {
        explain(builder, quiet, fileName + QStringLiteral(" is empty."));
        return false;
    }
    modified = file.lastModified();
    return true;
}

bool dependenciesUpToDate(const QString &directory, const QString &outputName, const QDateTime &outputTime,
                          const QStringList &dependencies, Builder *builder, bool quiet)
{
    const QDir base(directory);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &name : dependencies) {
        const QFileInfo file(base.filePath(name));
        if (!file.exists()) {
            explain(builder, quiet, name + QStringLiteral(" does not exist."));
            return false;
        }
        const QDateTime modified = file.lastModified();
        if (modified > now)
            explain(builder, quiet, QStringLiteral("clock skew detected on ") + name + QLatin1Char('.'));
        if (outputTime.toSecsSinceEpoch() < modified.toSecsSinceEpoch()) {
            explain(builder, quiet,
                    name + QStringLiteral(" (") + timeText(modified) + QStringLiteral(") is later than ") + outputName
                        + QStringLiteral(" (") + timeText(outputTime) + QStringLiteral(")."));
            return false;
        }
    }
    return true;
}

void appendUnescapedDependencyToken(QStringList &list, const QString &token)
{
    QString word;
    word.reserve(token.size());
    for (qsizetype i = 0; i < token.size(); ++i) {
        const QChar c = token.at(i);
        const QChar next = i + 1 < token.size() ? token.at(i + 1) : QChar();
        if ((c == QLatin1Char('$') && next == QLatin1Char('$'))
            || (c == QLatin1Char('\\')
                && (next == QLatin1Char(' ') || next == QLatin1Char('#') || next == QLatin1Char(':')))) {
            word += next;
            ++i;
            continue;
        }
        word += c;
    }
    list.append(word);
}
