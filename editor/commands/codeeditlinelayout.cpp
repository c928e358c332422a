#include "editor/commands/codeeditlinelayout.h"

#include <QChar>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Maps each code point; a mapping that needs another number of UTF-16
// units keeps the original, so the length never changes.
QString mapCodePoints(const QString &text, const std::function<char32_t(char32_t)> &map)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype index = 0; index < text.size();) {
        const QChar first = text.at(index);
        const bool pair = first.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(first, text.at(index + 1)) : first.unicode();
        char32_t mapped = map(code);
        if (QChar::requiresSurrogates(mapped) != pair)
            mapped = code;
        if (pair) {
            result += QChar(QChar::highSurrogate(mapped));
            result += QChar(QChar::lowSurrogate(mapped));
        } else {
            result += QChar(char16_t(mapped));
        }
        index += pair ? 2 : 1;
    }
    return result;
}

} // namespace

QString CodeEditLineLayout::upperCase(const QString &text)
{
    return mapCodePoints(text, [](char32_t code) { return QChar::toUpper(code); });
}

QString CodeEditLineLayout::lowerCase(const QString &text)
{
    return mapCodePoints(text, [](char32_t code) { return QChar::toLower(code); });
}

QString CodeEditLineLayout::upperCaseHex(const QString &text)
{
    return upperCase(text).replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

QString CodeEditLineLayout::switchedCase(const QString &text)
{
    return mapCodePoints(text, [](char32_t code) {
        const char32_t upper = QChar::toUpper(code);
        return upper != code ? upper : QChar::toLower(code);
    });
}

QString CodeEditLineLayout::camelCase(const QString &text)
{
    QString result;
    bool pending = false;
    for (const QChar character : text) {
        if (character == QLatin1Char('_')) {
            if (pending)
                result += character;
            pending = true;
            continue;
        }
        result += pending && character.isLetter() ? character.toUpper() : character;
        pending = false;
    }
    if (pending)
        result += QLatin1Char('_');
    return result;
}

QString CodeEditLineLayout::splitCase(const QString &text)
{
    QString result;
    bool afterLower = false;
    for (const QChar character : text) {
        if (character.isLower()) {
            result += character;
            afterLower = true;
        } else if (character.isUpper()) {
            if (afterLower) {
                result += QLatin1Char('_');
                result += character.toLower();
                afterLower = false;
            } else {
                result += character;
            }
        } else {
            result += character;
            afterLower = false;
        }
    }
    return result;
}

bool CodeEditLineLayout::isSpaceOnly(const QString &text)
{
    return std::all_of(text.begin(), text.end(), isSpaceOrTab);
}

int CodeEditLineLayout::leadingLength(const QString &text)
{
    return int(std::find_if_not(text.begin(), text.end(), isSpaceOrTab) - text.begin());
}

QString CodeEditLineLayout::whitespace(bool useTabs, int stopSize, int tabSize, int width, int start)
{
    if (!useTabs || tabSize < 1 || stopSize < 1)
        return spaces(width);
    QString text;
    const int toStop = stopSize - start % stopSize;
    if (width >= toStop) {
        text += QLatin1Char('\t');
        width -= toStop;
    }
    text += QString(width / tabSize, QLatin1Char('\t'));
    text += spaces(width % tabSize);
    return text;
}

int CodeEditLineLayout::whitespaceWidth(const QString &text, int start, int tabSize)
{
    const int size = std::max(1, tabSize);
    int width = 0;
    for (const QChar character : text) {
        if (character == QLatin1Char('\t'))
            width += size - (width + start) % size;
        else if (character.isSpace())
            ++width;
        else
            break;
    }
    return width;
}

QString CodeEditLineLayout::convertedWhitespace(const QString &text, int tabSize, bool useTabs)
{
    const int size = std::max(1, tabSize);
    QString result;
    int column = 0;
    for (qsizetype index = 0; index < text.size();) {
        if (!text.at(index).isSpace()) {
            result += text.at(index);
            column = text.at(index) == QLatin1Char('\t') ? (column / size + 1) * size : column + 1;
            ++index;
            continue;
        }
        const int start = column;
        int width = 0;
        for (; index < text.size() && text.at(index).isSpace(); ++index)
            width += text.at(index) == QLatin1Char('\t') ? size - (start + width) % size : 1;
        result += whitespace(useTabs, size, size, width, start);
        column = start + width;
    }
    return result;
}

QStringList CodeEditLineLayout::columnize(const QStringList &rows, int width)
{
    std::vector<QStringList> words;
    std::vector<int> widths;
    for (const QString &row : rows) {
        words.push_back(row.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        for (std::size_t column = 0; column < std::size_t(words.back().size()); ++column) {
            if (widths.size() <= column)
                widths.push_back(0);
            widths[column] = std::max(widths[column], int(words.back()[qsizetype(column)].size()));
        }
    }
    QStringList result;
    for (const QStringList &rowWords : words) {
        QString row;
        for (qsizetype column = 0; column < rowWords.size(); ++column)
            row += rowWords[column].leftJustified(widths[std::size_t(column)] + 1, QLatin1Char(' '));
        if (width > 0 && !row.isEmpty() && row.size() < width)
            row = row.leftJustified(width, QLatin1Char(' '));
        result.append(row);
    }
    return result;
}

QStringList CodeEditLineLayout::tokenizeForColumns(const QString &line)
{
    const QString text = line.simplified();
    QStringList tokens;
    qsizetype index = 0;
    while (index < text.size()) {
        if (text.at(index) == QLatin1Char(' ')) {
            ++index;
            continue;
        }
        QString token;
        bool comment = false;
        while (index < text.size() && text.at(index) != QLatin1Char(' ')) {
            const QChar character = text.at(index);
            if (character == QLatin1Char('/') && index + 1 < text.size() && text.at(index + 1) == QLatin1Char('/')) {
                token += text.mid(index);
                index = text.size();
                comment = true;
                break;
            }
            if (character == QLatin1Char('"') || character == QLatin1Char('\'')) {
                // The quoted part up to its closing quote, spaces included.
                token += character;
                for (++index; index < text.size(); ++index) {
                    token += text.at(index);
                    if (text.at(index) == QLatin1Char('\\') && index + 1 < text.size())
                        token += text.at(++index);
                    else if (text.at(index) == character)
                        break;
                }
                ++index;
                continue;
            }
            token += character;
            ++index;
        }
        tokens.append(token);
        if (comment)
            break;
    }
    return tokens;
}

QStringList CodeEditLineLayout::columnTidy(const QStringList &lines, bool padToOldLength)
{
    std::vector<int> widths;
    int leading = -1;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList tokens = tokenizeForColumns(line);
        for (std::size_t index = 0; index < std::size_t(tokens.size()); ++index) {
            if (widths.size() <= index)
                widths.push_back(0);
            widths[index] = std::max(widths[index], int(tokens[qsizetype(index)].size()));
        }
        const int count = int(std::find_if_not(line.begin(), line.end(), [](QChar c) { return c.isSpace(); })
                              - line.begin());
        leading = leading < 0 ? count : std::min(leading, count);
    }
    leading = std::max(0, leading);
    QStringList result;
    for (const QString &line : lines) {
        if (line.isEmpty()) {
            result.append(line);
            continue;
        }
        QStringList tokens = tokenizeForColumns(line);
        for (qsizetype index = 0; index + 1 < tokens.size(); ++index)
            tokens[index] = tokens[index].leftJustified(widths[std::size_t(index)], QLatin1Char(' '));
        QString rebuilt = spaces(leading) + tokens.join(QLatin1Char(' '));
        if (padToOldLength && rebuilt.size() < line.size())
            rebuilt = rebuilt.leftJustified(line.size(), QLatin1Char(' '));
        result.append(rebuilt);
    }
    return result;
}
