/*
 * Splits a flags text into a list of words, edits the list by switch name, and joins it again with
 * quotes where blanks or quote characters need them. The environment variable is touched only by
 * fromEnvironment and toEnvironment, so edits have no effect outside the object until the latter
 * is called.
 */
#include "help/engineflags.h"

namespace {

constexpr char variable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

QString quoted(const QString &flag)
{
    if (!flag.contains(u' ') && !flag.contains(u'\t') && !flag.contains(u'"') && !flag.contains(u'\''))
        return flag;
    const QChar quote = flag.contains(u'"') ? u'\'' : u'"';
    // Quotes go around the value alone when there is one: the flag --a=b c is written --a="b c".
    // Other flags are quoted whole.
    const qsizetype equals = flag.startsWith(QLatin1String("--")) ? flag.indexOf(u'=') : -1;
    if (equals < 0)
        return quote + flag + quote;
    return flag.left(equals + 1) + quote + flag.mid(equals + 1) + quote;
}

} // namespace

EngineFlags EngineFlags::fromText(const QString &text)
{
    EngineFlags flags;
    QString flag;
    bool inFlag = false;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                flag += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            // Set as soon as a quote opens, so that a pair of quotes with nothing between them
            // still counts as a flag.
            inFlag = true;
        } else if (c.isSpace()) {
            if (inFlag)
                flags.m_flags.append(flag);
            flag.clear();
            inFlag = false;
        } else {
            flag += c;
            inFlag = true;
        }
    }
    // The last flag has no blank after it to end it. An unclosed quote simply runs to the end of
    // the text.
    if (inFlag)
        flags.m_flags.append(flag);
    return flags;
}

EngineFlags EngineFlags::fromEnvironment()
{
    return fromText(qEnvironmentVariable(variable));
}

QString EngineFlags::text() const
{
    QStringList words;
    for (const QString &flag : m_flags)
        words.append(quoted(flag));
    return words.join(u' ');
}

void EngineFlags::toEnvironment() const
{
    qputenv(variable, text().toLocal8Bit());
}

bool EngineFlags::isSwitch(const QString &flag, const QString &name)
{
    const QString prefix = QLatin1String("--") + name;
    // The '=' test keeps "--foobar" from matching the name "foo". A flag that starts with the
    // prefix without equalling it is longer, so the index is valid.
    return flag == prefix || (flag.startsWith(prefix) && flag.at(prefix.size()) == u'=');
}

QString EngineFlags::value(const QString &name) const
{
    const QStringList all = values(name);
    return all.isEmpty() ? QString() : all.last();
}

QStringList EngineFlags::values(const QString &name) const
{
    QStringList all;
    for (const QString &flag : m_flags) {
        // The 3 covers "--" and "=": for "lang", "--lang=de" is cut at 7 and gives "de". A bare
        // "--lang" has only 6 characters, so qMin makes its value empty.
        if (isSwitch(flag, name))
            all.append(flag.mid(qMin(flag.size(), name.size() + 3)));
    }
    return all;
}

void EngineFlags::set(const QString &name, const QString &value)
{
    remove(name);
    m_flags.append(QLatin1String("--") + name + u'=' + value);
}

void EngineFlags::remove(const QString &name)
{
    m_flags.removeIf([&name](const QString &flag) { return isSwitch(flag, name); });
}
