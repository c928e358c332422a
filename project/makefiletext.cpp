#include "project/makefiletext.h"

namespace {

// Characters /bin/sh takes as they are anywhere in a word. Anything beyond
// ASCII is part of a name too.
bool isPlainShellCharacter(QChar c)
{
    if (c.unicode() > 0x7f)
        return true;
    if (c.isLetterOrNumber())
        return true;
    switch (c.unicode()) {
    case '_': case '-': case '+': case '=': case '/': case '.': case ',': case ':': case '@': case '%':
        return true;
    default:
        return false;
    }
}

QString doubledDollars(QString text)
{
    return text.replace(QLatin1Char('$'), QLatin1String("$$"));
}

// The text with a backslash before each character of `special`.
QString escaped(const QString &text, QLatin1String special)
{
    QString result;
    result.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == QLatin1Char('$')) {
            result += QLatin1String("$$");
            continue;
        }
        if (special.contains(c))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

} // namespace

namespace makefiletext {

QString singleQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return doubledDollars(QLatin1Char('\'') + quoted + QLatin1Char('\''));
}

QString recipeWord(const QString &word)
{
    if (word.isEmpty())
        return QStringLiteral("''");
    bool plain = true;
    bool separated = false;   // a blank or ";" that double quotes keep in the word
    bool doubleQuotable = true;
    for (QChar c : word) {
        if (isPlainShellCharacter(c))
            continue;
        plain = false;
        if (c == QLatin1Char(' ') || c == QLatin1Char(';'))
            separated = true;
        else if (c != QLatin1Char('"'))
            doubleQuotable = false;
    }
    if (plain)
        return word;
    if (!separated || !doubleQuotable)
        return singleQuoted(word);
    QString quoted = word;
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString target(const QString &path)
{
    return escaped(path, QLatin1String(" \t#:%*?[]"));
}

// Make keeps the backslash of "\%" in the prerequisites of an ordinary rule,
// where "%" means nothing.
QString prerequisite(const QString &path)
{
    return escaped(path, QLatin1String(" \t#:*?[]"));
}

// An include directive splits its names at blanks and expands wildcards in
// them: a blank, a tab, "#" and the wildcard characters are escaped.
QString includedFile(const QString &path)
{
    return escaped(path, QLatin1String(" \t#*?[]"));
}

QString redirections(const OutputRedirection &redirection)
{
    QString text;
    if (!redirection.standardOutput.isEmpty()) {
        text += QLatin1String(redirection.appendOutput ? " >> " : " > ")
                + recipeWord(redirection.standardOutput);
    }
    if (!redirection.standardError.isEmpty()) {
        text += QLatin1String(redirection.appendError ? " 2>> " : " 2> ")
                + recipeWord(redirection.standardError);
    } else if (redirection.errorToOutput) {
        text += QLatin1String(" 2>&1");
    }
    return text;
}

} // namespace makefiletext
