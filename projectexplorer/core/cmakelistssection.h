#pragma once

// The generated section of a CMakeLists file that a solution keeps in step:
// the text between a start and an end marker holds the target "app"'s
// "target_sources", "target_compile_definitions",
// "target_include_directories" and "target_compile_options" commands. The
// section is read into the four argument lists, each argument as written
// (quotes, escapes, generator expressions and all). Writing changes only
// what changed: an unchanged file is written back byte for byte; arguments
// appended to a list go after the last argument of its last command; a list
// changed otherwise gets its first command written anew (one line) and loses
// its others; a list the section had no command for gets a new line after
// the last command. Everything else (other commands, commands for other
// targets, commands holding a comment, comments) stays as written.
//
// The file is read as bytes up to the first zero byte, as Latin-1. A file
// without one of the markers is refused: nothing may write it, since the
// kept text would be guessed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct CMakeToken
{
    QString text;
    // Where the token lies in the text it was cut from, end exclusive.
    qsizetype begin = 0;
    qsizetype end = 0;
    // A double-quoted string without its closing quote (it runs to the end),
    // or an argument whose last character, a backslash, ends the text (it
    // would escape whatever is put after it).
    bool unclosed = false;
    bool isComment() const { return text.startsWith(QLatin1Char('#')); }
};

// Cuts CMake text into tokens as CMake reads its arguments: "(" and ")"
// alone; a quoted argument (backslash escapes kept); a bracket argument
// ("[[...]]", "[=[...]=]"); a comment, from '#' to the end of its line or a
// bracket comment ("#[[...]]"), as one token; and an unquoted argument, up to
// a blank, a parenthesis or '#', with its escapes, quoted parts
// ('-Da="b c"') and make-style "$(NAME)" in it.
QList<CMakeToken> tokenizeCMake(const QString &text);

// Reads the target command whose name is at `position`: "(", "app",
// "PRIVATE" and at least one more token must follow; the tokens up to ")"
// are appended to `arguments` and `position` moves past the ")" (or to the
// end when there is none). False, with `position` and `arguments` as they
// were, when the command is not for "app" PRIVATE or holds a comment or an
// unclosed string (it is then kept as written: written back one argument
// per blank, either would swallow what follows).
bool readCMakeCommand(const QList<CMakeToken> &tokens, qsizetype &position, QStringList &arguments);

class CMakeListsSection
{
public:
    enum Status { NotRead, Read, Unreadable, MissingStartMarker, MissingEndMarker };

    CMakeListsSection() = default;
    CMakeListsSection(const QString &startMarker, const QString &endMarker)
        : m_startMarker(startMarker), m_endMarker(endMarker)
    {
    }

    // Reads the file's bytes; answers the status (also kept).
    Status read(const QByteArray &bytes);
    // Reads the file at `path`; Unreadable when it cannot be opened.
    Status readFile(const QString &path);
    Status status() const { return m_status; }
    bool isWritable() const { return m_status == Read; }
    // Why the file may not be written, naming it; empty when it may.
    QString refusal(const QString &path) const;

    // The whole file with the section's changed lists written (see above);
    // empty when not writable, or when the written section would hold the
    // end marker.
    QByteArray text() const;
    // The bytes last read or written, to see whether another program
    // changed the file since.
    const QByteArray &lastBytes() const { return m_lastBytes; }
    void setLastBytes(const QByteArray &bytes) { m_lastBytes = bytes; }

    QString startMarker() const { return m_startMarker; }
    QString endMarker() const { return m_endMarker; }
    QString textBefore() const { return m_textBefore; }
    QString textAfter() const { return m_textAfter; }
    // The section's other text, in order, pieces joined by line breaks;
    // blanks around a line break are one line break, so that a command
    // added between two lines of it leaves the same text.
    QString keptText() const;

    QStringList sources;
    QStringList definitions;
    QStringList includeDirectories;
    QStringList options;

private:
    // A target command read into a list: its kind (sources, definitions,
    // include directories, options), where it lies in the section and where
    // an argument appended to it goes.
    struct ReadCommand
    {
        int kind = 0;
        qsizetype begin = 0;
        qsizetype end = 0;
        qsizetype appendAt = 0;
        bool closed = true; // false: its ")" is missing
    };

    void clear();
    void readSection(const QString &section);
    // Where commands added at `at` go so that they stay commands of their own.
    qsizetype insertionOutsideOpenText(qsizetype at) const;

    QString m_startMarker;
    QString m_endMarker;
    QString m_textBefore;
    QString m_textAfter;
    QString m_section;
    QList<ReadCommand> m_commands;
    std::array<QStringList, 4> m_readLists;
    QStringList m_keptPieces;
    QByteArray m_lastBytes;
    Status m_status = NotRead;
};

// Bytes up to the first zero byte as Latin-1 text, and back.
QString cmakeFileText(const QByteArray &bytes);
QByteArray cmakeFileBytes(const QString &text);
