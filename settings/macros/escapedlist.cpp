#include "settings/macros/escapedlist.h"

static const QChar listSeparator = QLatin1Char(';');
static const QChar listEscape = QLatin1Char('\\');

QStringList splitEscapedList(const QString &text, bool keepEmpty)
{
    QStringList result;
    QString item;
    bool special = false;
    qsizetype run = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == listSeparator) {
            special = true;
            item += QStringView(text).mid(run, i - run);
            if (keepEmpty || !item.isEmpty())
                result.append(item);
            item.clear();
            run = i + 1;
        } else if (c == listEscape) {
            special = true;
            if (i + 1 < n) {
                item += QStringView(text).mid(run, i - run);
                item += text[i + 1];
                ++i;
                run = i + 1;
            }
            // A trailing backslash stays in the last run and so is kept.
        }
    }
    if (!special) {
        if (keepEmpty || !text.isEmpty())
            result.append(text);
        return result;
    }
    item += QStringView(text).mid(run);
    if (keepEmpty || !item.isEmpty())
        result.append(item);
    return result;
}

QString escapeListItem(const QString &item)
{
    if (!item.contains(listSeparator) && !item.contains(listEscape))
        return item;
    QString out;
    out.reserve(item.size() + 8);
    for (const QChar c : item) {
        if (c == listSeparator || c == listEscape)
            out += listEscape;
        out += c;
    }
    return out;
}

QString joinEscapedList(const QStringList &list)
{
    QString out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += listSeparator;
        out += escapeListItem(list[i]);
    }
    return out;
}

QStringList splitUnquotedList(const QString &text)
{
    QStringList result;
    qsizetype itemStart = 0;
    qsizetype backslashes = 0;
    QChar quote; // null while no quote is open
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        const bool escaped = backslashes % 2 == 1;
        backslashes = 0;
        if (escaped)
            continue;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            result.append(text.mid(itemStart, i - itemStart));
            itemStart = i + 1;
        }
    }
    result.append(text.mid(itemStart));
    return result;
}

QString joinSemicolonList(const QStringList &list)
{
    return list.join(QLatin1Char(';'));
}

QString joinQuotedArguments(const QStringList &list)
{
    QString out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(' ');
        QString item = list[i];
        item.replace(QLatin1Char('"'), QLatin1String("\\\""));
        if (item.contains(QLatin1Char(' ')))
            out += QLatin1Char('"') + item + QLatin1Char('"');
        else
            out += item;
    }
    return out;
}

QStringList commaItems(const QString &text)
{
    return text.split(u',', Qt::SkipEmptyParts);
}
