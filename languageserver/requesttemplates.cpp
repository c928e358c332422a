/*
 * Builds the params text of requests by putting values into raw JSON patterns. fillTemplate
 * inserts each value as it stands, so documentParams and documentRangeParams pass the URI through
 * escaped and positions through unsignedText first.
 */
#include "languageserver/requesttemplates.h"

#include "languageserver/position.h"
#include "support/json.h"

namespace LanguageServer {

QString fillTemplate(const char *format, std::initializer_list<QString> values)
{
    const QString pattern = QString::fromLatin1(format);
    const QString *texts = values.begin();
    const int count = int(values.size());
    QString out;
    out.reserve(pattern.size() + 64);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int index = pattern[i + 1].digitValue();
            // A '%' before anything but a digit from 1 to count is copied unchanged. Only one
            // digit is read, so "%12" gives the first value followed by a 2.
            if (index >= 1 && index <= count) {
                out += texts[index - 1];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString unsignedText(int number)
{
    // The cast wraps negative numbers: -1 becomes 4294967295.
    return QString::number(uint(number));
}

QString escaped(const QString &text)
{
    return JSON::escapeString(text);
}

QString documentParams(const QString &uri)
{
    return fillTemplate(R"({"textDocument":{"uri":"%1"}})", {escaped(uri)});
}

QString documentRangeParams(const QString &uri, const Range &range, const QString &tail)
{
    // No comma stands before %6, so a tail that is not empty must begin with its own.
    return fillTemplate(
        R"({"textDocument":{"uri":"%1"},"range":{"end":{"character":%2,"line":%3},"start":{"character":%4,"line":%5}}%6})",
        {escaped(uri), unsignedText(range.end.character), unsignedText(range.end.line),
         unsignedText(range.start.character), unsignedText(range.start.line), tail});
}

} // namespace LanguageServer
