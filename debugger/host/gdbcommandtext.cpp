/*
 * Builds and reads the quoted texts exchanged with gdb and the shell. Each function follows the
 * rules of one reader, so their results are not interchangeable, and a text quoted twice gains a
 * second layer.
 */
#include "debugger/host/gdbcommandtext.h"

#include "debugger/host/gdbmiresult.h"

#include <algorithm>

namespace gdbcommandtext {

std::optional<QString> miQuoted(const QString &text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(QLatin1Char('"'));
    for (const QChar c : text) {
        // Checked before anything is appended for the character, so a caller gets the whole text
        // quoted or nothing, never a shortened one.
        if (c == u'\n' || c == u'\r' || c == QChar(0))
            return std::nullopt;
        if (c == u'\\' || c == u'"')
            quoted.append(QLatin1Char('\\'));
        quoted.append(c);
    }
    quoted.append(QLatin1Char('"'));
    return quoted;
}

namespace {

bool isPlainShellCharacter(QChar c)
{
    // Comes first because isLetterOrNumber also accepts letters such as "é", which are to be
    // quoted.
    if (c.unicode() >= 0x80)
        return false;
    return c.isLetterOrNumber() || QStringView(u"@%+=:,./_-").contains(c);
}

} // namespace

QString shellQuoted(const QString &word)
{
    // all_of is true for an empty word, which unquoted would vanish from the command line.
    if (!word.isEmpty() && std::all_of(word.begin(), word.end(), isPlainShellCharacter))
        return word;
    QString quoted = word;
    // The quote is closed, an escaped one added and the quote reopened: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString shellCommandLine(const QStringList &words)
{
    QStringList quoted;
    quoted.reserve(words.size());
    for (const QString &word : words)
        quoted.append(shellQuoted(word));
    return quoted.join(QLatin1Char(' '));
}

QString escapeSpaces(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char(' '), QLatin1String("\\ "));
    return escaped;
}

QString unescapeStreamText(const QString &text)
{
    // The one decoder of gdb's C strings, which takes the text with its quotes.
    QString decoded = GDBMIResultString::decode(QString(QLatin1Char('"') + text + QLatin1Char('"')));
    // Done after decoding, so that carriage returns written as escapes go too.
    decoded.remove(QLatin1Char('\r'));
    return decoded;
}

bool isDecimalNumber(const QString &text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace gdbcommandtext
