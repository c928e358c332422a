#include "projectexplorer/core/cmakelistssection.h"

#include <QFile>

namespace {

bool isCMakeTokenCharacter(QChar c)
{
    static const QString others = QStringLiteral("_.$/\\~=+[]*?-!^:{}");
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || others.contains(c);
}

bool isCMakeBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f') || c == QLatin1Char('\v');
}

// The end of the string that opens at `i`; `closed` tells whether its
// closing quote was found.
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
        if (isCMakeTokenCharacter(c)) {
            while (end < text.size() && isCMakeTokenCharacter(text.at(end)))
                ++end;
        } else if (c == QLatin1Char('"')) {
            bool closed = false;
            end = cmakeQuotedEnd(text, i, closed);
            unclosed = !closed;
        } else if (c == QLatin1Char('#')) {
            end = text.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = text.size();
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
        if (tokens.at(at).isComment() || tokens.at(at).unclosed)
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
    readSection(text.mid(sectionBegin, end - sectionBegin));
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
        for (const auto &command : commandLists) {
            if (token.text == QLatin1String(command.name))
                list = &(this->*command.list);
        }
        const qsizetype commandBegin = token.begin;
        if (list && readCMakeCommand(tokens, position, *list)) {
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

CMakeListsSection::Status CMakeListsSection::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        clear();
        m_lastBytes.clear();
        return m_status = Unreadable;
    }
    return read(file.readAll());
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

QByteArray CMakeListsSection::text() const
{
    if (!isWritable())
        return QByteArray();
    QStringList lines{QStringLiteral("target_sources(app PRIVATE ") + sources.join(QLatin1Char(' '))
                      + QLatin1Char(')')};
    const struct {
        const char *name;
        const QStringList *list;
    } optional[] = {{"target_compile_definitions", &definitions},
                    {"target_include_directories", &includeDirectories},
                    {"target_compile_options", &options}};
    for (const auto &command : optional) {
        if (!command.list->isEmpty())
            lines.append(QLatin1String(command.name) + QStringLiteral("(app PRIVATE ")
                         + command.list->join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    QString section = QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (!m_keptPieces.isEmpty())
        section += keptText();
    section += QLatin1Char('\n');
    // A section that holds the end marker would end early when read again.
    if (section.contains(m_endMarker))
        return QByteArray();
    return cmakeFileBytes(m_textBefore + section + m_textAfter);
}
