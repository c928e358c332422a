#include "projectexplorer/core/cmakelistssection.h"

#include "support/inputfile.h"
#include "support/texthelpers.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

bool isCMakeBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f') || c == QLatin1Char('\v');
}

// The end of the quoted part that opens at `i` (backslash escapes skipped);
// `closed` tells whether its closing quote was found.
qsizetype cmakeQuotedEnd(const QString &text, qsizetype i, bool &closed)
{
    closed = false;
    for (++i; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\')) {
            ++i;
        } else if (text.at(i) == QLatin1Char('"')) {
            closed = true;
            return i + 1;
        }
    }
    return text.size();
}

// The length of the bracket opening "[", "=" * n, "[" at `i`; 0 when there
// is none. `level` is n.
qsizetype bracketOpenLength(const QString &text, qsizetype i, qsizetype &level)
{
    if (i >= text.size() || text.at(i) != QLatin1Char('['))
        return 0;
    qsizetype j = i + 1;
    while (j < text.size() && text.at(j) == QLatin1Char('='))
        ++j;
    if (j >= text.size() || text.at(j) != QLatin1Char('['))
        return 0;
    level = j - i - 1;
    return j - i + 1;
}

// The end of a bracket argument or comment whose opening ends at `from`:
// past "]", "=" * level, "]"; the text's end (not closed) when there is none.
qsizetype bracketEnd(const QString &text, qsizetype from, qsizetype level, bool &closed)
{
    const QString close = QLatin1Char(']') + QString(level, QLatin1Char('=')) + QLatin1Char(']');
    const qsizetype at = text.indexOf(close, from);
    closed = at >= 0;
    return closed ? at + close.size() : text.size();
}

// The end of an unquoted argument starting at `i`: up to a blank, a
// parenthesis or '#'; a backslash escapes the next character, and a quoted
// part inside ('-Da="b c"') or a make-style "$(NAME)" belongs to it.
// `unclosed`: a quoted part without its closing quote, or a backslash at the
// text's end.
qsizetype unquotedEnd(const QString &text, qsizetype i, bool &unclosed)
{
    unclosed = false;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isCMakeBlank(c) || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('#'))
            break;
        if (c == QLatin1Char('\\')) {
            // A backslash that ends the text escapes what follows it once
            // more text is put after it: the argument is left open.
            if (i + 1 == text.size())
                unclosed = true;
            i = qMin(i + 2, text.size());
        } else if (c == QLatin1Char('"')) {
            bool closed = false;
            i = cmakeQuotedEnd(text, i, closed);
            unclosed = !closed;
        } else if (c == QLatin1Char('$') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('(')) {
            qsizetype j = i + 2;
            while (j < text.size() && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
                ++j;
            i = j < text.size() && text.at(j) == QLatin1Char(')') ? j + 1 : i + 1;
        } else {
            ++i;
        }
    }
    return i;
}

const struct {
    const char *name;
    QStringList CMakeListsSection::*list;
} commandLists[] = {
    {"target_sources", &CMakeListsSection::sources},
    {"target_compile_definitions", &CMakeListsSection::definitions},
    {"target_include_directories", &CMakeListsSection::includeDirectories},
    {"target_compile_options", &CMakeListsSection::options},
};

QString trimmedCMakePiece(QStringView piece)
{
    return piece.trimmed().toString();
}

} // namespace

QList<CMakeToken> tokenizeCMake(const QString &text)
{
    QList<CMakeToken> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isCMakeBlank(c)) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        bool unclosed = false;
        qsizetype level = 0;
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            // alone
        } else if (c == QLatin1Char('#')) {
            if (const qsizetype open = bracketOpenLength(text, i + 1, level)) {
                bool closed = false;
                end = bracketEnd(text, i + 1 + open, level, closed);
                unclosed = !closed;
            } else {
                end = text.indexOf(QLatin1Char('\n'), i);
                if (end < 0)
                    end = text.size();
            }
        } else if (c == QLatin1Char('"')) {
            bool closed = false;
            end = cmakeQuotedEnd(text, i, closed);
            unclosed = !closed;
        } else if (const qsizetype open = bracketOpenLength(text, i, level)) {
            bool closed = false;
            end = bracketEnd(text, i + open, level, closed);
            unclosed = !closed;
        } else {
            end = unquotedEnd(text, i, unclosed);
        }
        tokens.append({text.mid(i, end - i), i, end, unclosed});
        i = end;
    }
    return tokens;
}

bool readCMakeCommand(const QList<CMakeToken> &tokens, qsizetype &position, QStringList &arguments)
{
    static const char *const head[] = {"(", "app", "PRIVATE"};
    qsizetype at = position + 1;
    for (const char *expected : head) {
        if (at >= tokens.size() || tokens.at(at).text != QLatin1String(expected))
            return false;
        ++at;
    }
    if (at >= tokens.size())
        return false;
    QStringList read;
    for (; at < tokens.size() && tokens.at(at).text != QLatin1String(")"); ++at) {
        // A parenthesis inside would need its pair kept as written.
        if (tokens.at(at).isComment() || tokens.at(at).unclosed || tokens.at(at).text == QLatin1String("("))
            return false;
        read.append(tokens.at(at).text);
    }
    if (at < tokens.size())
        ++at;
    arguments += read;
    position = at;
    return true;
}

QString cmakeFileText(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

QByteArray cmakeFileBytes(const QString &text)
{
    return text.toLatin1();
}

void CMakeListsSection::clear()
{
    m_textBefore.clear();
    m_textAfter.clear();
    m_section.clear();
    m_commands.clear();
    for (QStringList &list : m_readLists)
        list.clear();
    m_keptPieces.clear();
    sources.clear();
    definitions.clear();
    includeDirectories.clear();
    options.clear();
}

CMakeListsSection::Status CMakeListsSection::read(const QByteArray &bytes)
{
    clear();
    m_lastBytes = bytes;
    const QString text = cmakeFileText(bytes);
    const qsizetype start = m_startMarker.isEmpty() ? -1 : text.indexOf(m_startMarker);
    if (start < 0)
        return m_status = MissingStartMarker;
    const qsizetype sectionBegin = start + m_startMarker.size();
    // The end marker that closes this section: the first one after the start.
    const qsizetype end = m_endMarker.isEmpty() ? -1 : text.indexOf(m_endMarker, sectionBegin);
    if (end < 0)
        return m_status = MissingEndMarker;
    m_textBefore = text.left(sectionBegin);
    m_textAfter = text.mid(end);
    m_section = text.mid(sectionBegin, end - sectionBegin);
    readSection(m_section);
    for (int k = 0; k < int(std::size(commandLists)); ++k)
        m_readLists[size_t(k)] = this->*commandLists[k].list;
    return m_status = Read;
}

void CMakeListsSection::readSection(const QString &section)
{
    const QList<CMakeToken> tokens = tokenizeCMake(section);
    qsizetype keptFrom = 0;
    qsizetype position = 0;
    while (position < tokens.size()) {
        const CMakeToken &token = tokens.at(position);
        QStringList *list = nullptr;
        int kind = -1;
        for (int k = 0; k < int(std::size(commandLists)); ++k) {
            if (token.text == QLatin1String(commandLists[k].name)) {
                list = &(this->*commandLists[k].list);
                kind = k;
            }
        }
        const qsizetype commandBegin = token.begin;
        const qsizetype commandToken = position;
        if (list && readCMakeCommand(tokens, position, *list)) {
            // Where the command lies, and where an argument appended to it
            // goes: after its last argument (or its "PRIVATE").
            const bool closed = tokens.at(position - 1).text == QLatin1String(")") && position - 1 > commandToken + 3;
            ReadCommand command;
            command.kind = kind;
            command.begin = commandBegin;
            command.end = closed ? tokens.at(position - 1).end : section.size();
            command.closed = closed;
            command.appendAt = tokens.at(closed ? position - 2 : position - 1).end;
            m_commands.append(command);
            const QString piece = trimmedCMakePiece(QStringView(section).mid(keptFrom, commandBegin - keptFrom));
            if (!piece.isEmpty())
                m_keptPieces.append(piece);
            keptFrom = position < tokens.size() ? tokens.at(position).begin : section.size();
            continue;
        }
        ++position;
    }
    const QString rest = trimmedCMakePiece(QStringView(section).mid(keptFrom));
    if (!rest.isEmpty())
        m_keptPieces.append(rest);
}

QString CMakeListsSection::keptText() const
{
    // Blanks as QString::trimmed takes them (a no-break space among them).
    static const QRegularExpression lineBreak(QStringLiteral("\\s*\n\\s*"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    return m_keptPieces.join(QLatin1Char('\n')).replace(lineBreak, QStringLiteral("\n"));
}

CMakeListsSection::Status CMakeListsSection::readFile(const QString &path)
{
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (!readRegularFile(path, bytes).isEmpty()) {
        clear();
        m_lastBytes.clear();
        return m_status = Unreadable;
    }
    return read(bytes);
}

QString CMakeListsSection::refusal(const QString &path) const
{
    switch (m_status) {
    case Read: return QString();
    case MissingStartMarker:
        return QStringLiteral("The start marker \"%1\" is missing in %2; the file is left as it is.")
            .arg(m_startMarker, path);
    case MissingEndMarker:
        return QStringLiteral("The end marker \"%1\" is missing in %2; the file is left as it is.")
            .arg(m_endMarker, path);
    case NotRead:
    case Unreadable: break;
    }
    return QStringLiteral("The file %1 could not be read; it is left as it is.").arg(path);
}

namespace {

struct Splice
{
    qsizetype begin;
    qsizetype end;
    QString text;
};

QString commandText(const char *name, const QStringList &arguments)
{
    return QLatin1String(name) + QStringLiteral("(app PRIVATE") + (arguments.isEmpty() ? QString() : QStringLiteral(" "))
           + arguments.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The span of a command to remove: with its line when nothing else is on it.
Splice removal(const QString &section, qsizetype begin, qsizetype end)
{
    const auto span = lineRemovalSpan(section, begin, end);
    return {span.first, span.second, QString()};
}

} // namespace

// A command put inside text left open would become part of it when read
// again: a read command with no ")" takes everything after it as its
// arguments, and a quoted or bracket argument or comment takes the text up
// to its end (the rest of the section when it has none). Such a place moves
// to just before the open command, or to the end of the last command before
// the argument (a place between a command and the text kept beside it,
// which stays whole).
qsizetype CMakeListsSection::insertionOutsideOpenText(qsizetype at) const
{
    if (!m_commands.isEmpty() && !m_commands.last().closed)
        return m_commands.last().begin;
    const qsizetype lastEnd = m_commands.isEmpty() ? 0 : m_commands.last().end;
    for (const CMakeToken &token : tokenizeCMake(m_section)) {
        if (token.begin >= at)
            break;
        // Open to the end, running past the place (a quoted argument over
        // several lines), or ending at it with the line end escaped (an
        // unquoted argument ending in a backslash takes the next line).
        const bool escapedLineEnd = token.end == at && m_section.at(at - 1) == QLatin1Char('\n');
        if (token.begin >= lastEnd && (token.unclosed || token.end > at || escapedLineEnd))
            return lastEnd;
    }
    return at;
}

QByteArray CMakeListsSection::text() const
{
    if (!isWritable())
        return QByteArray();
    // Only what changed is written anew: an unchanged file comes back byte
    // for byte, arguments the lists do not hold stay as they were written.
    QList<Splice> splices;
    QStringList added;
    for (int k = 0; k < int(std::size(commandLists)); ++k) {
        const QStringList &list = this->*commandLists[k].list;
        const QStringList &read = m_readLists[size_t(k)];
        if (list == read)
            continue;
        QList<const ReadCommand *> commands;
        for (const ReadCommand &command : m_commands) {
            if (command.kind == k)
                commands.append(&command);
        }
        // The sources line stays, also when emptied; the others go then.
        const bool keep = !list.isEmpty() || k == 0;
        if (commands.isEmpty()) {
            if (keep)
                added.append(commandText(commandLists[k].name, list));
            continue;
        }
        if (list.size() > read.size() && list.mid(0, read.size()) == read) {
            // Appended arguments go after the last command's last argument.
            splices.append({commands.last()->appendAt, commands.last()->appendAt,
                            QLatin1Char(' ') + list.mid(read.size()).join(QLatin1Char(' '))});
            continue;
        }
        if (keep)
            splices.append({commands.first()->begin, commands.first()->end, commandText(commandLists[k].name, list)});
        else
            splices.append(removal(m_section, commands.first()->begin, commands.first()->end));
        for (qsizetype i = 1; i < commands.size(); ++i)
            splices.append(removal(m_section, commands.at(i)->begin, commands.at(i)->end));
    }
    if (!added.isEmpty()) {
        // New commands go on lines of their own after the last command read,
        // or at the start of the section.
        qsizetype at = 0;
        for (const ReadCommand &command : m_commands)
            at = std::max(at, command.end);
        if (m_commands.isEmpty() && m_section.startsWith(QLatin1Char('\n')))
            at = 1;
        else if (!m_commands.isEmpty()) {
            const qsizetype newline = m_section.indexOf(QLatin1Char('\n'), at);
            at = newline < 0 ? m_section.size() : newline + 1;
        }
        at = insertionOutsideOpenText(at);
        QString text = added.join(QLatin1Char('\n')) + QLatin1Char('\n');
        if (at > 0 && m_section.at(at - 1) != QLatin1Char('\n'))
            text.prepend(QLatin1Char('\n'));
        splices.append({at, at, text});
    }
    std::stable_sort(splices.begin(), splices.end(),
                     [](const Splice &a, const Splice &b) { return a.begin < b.begin; });
    QString section;
    qsizetype from = 0;
    for (const Splice &splice : std::as_const(splices)) {
        if (splice.begin < from)
            continue; // within a span already replaced
        section += QStringView(m_section).mid(from, splice.begin - from);
        section += splice.text;
        from = splice.end;
    }
    section += QStringView(m_section).mid(from);
    // A section that holds the end marker would end early when read again.
    if (section.contains(m_endMarker))
        return QByteArray();
    return cmakeFileBytes(m_textBefore + section + m_textAfter);
}
