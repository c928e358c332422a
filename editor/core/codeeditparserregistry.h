#pragma once

// The program-wide table of colouring parsers and syntax checkers. The main
// window registers each parser once, under its file extensions (kept
// lower-cased), exact file names and a menu caption; every editor of a
// language shares that parser. QtCore only.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CodeEditParser;

// Checks the syntax of a document's text; `message` describes the first
// fault. The registered checkers live as long as the program.
class CodeEditSyntaxChecker
{
public:
    virtual ~CodeEditSyntaxChecker();
    virtual bool checkSyntax(const QString &text, QString &message) = 0;
};

class CodeEditParserRegistry
{
public:
    struct Entry
    {
        QString caption;
        QStringList extensions;
        QStringList fileNames;
        std::unique_ptr<CodeEditParser> parser;
    };

    static CodeEditParserRegistry &instance();

    // Takes the parser; a later registration of an extension or file name
    // replaces the earlier mapping.
    CodeEditParser *add(const QStringList &extensions, const QStringList &fileNames, const QString &caption,
                        std::unique_ptr<CodeEditParser> parser);
    // The checker under its extensions (kept lower-cased) and, unless it is
    // empty, its menu caption.
    void addSyntaxChecker(const QStringList &extensions, const QString &caption,
                          std::unique_ptr<CodeEditSyntaxChecker> checker);
    // The parser of a path: its exact file name first, then its lower-cased
    // extension (the empty extension for a name without one); null for
    // plain text.
    CodeEditParser *parserFor(const QString &path) const;
    CodeEditSyntaxChecker *syntaxCheckerFor(const QString &path) const;
    CodeEditSyntaxChecker *syntaxCheckerForExtension(const QString &extension) const
    {
        return m_checkerByExtension.value(extension.toLower());
    }
    QStringList syntaxCheckerNames() const { return m_checkerByName.keys(); }
    CodeEditSyntaxChecker *syntaxCheckerByName(const QString &caption) const { return m_checkerByName.value(caption); }
    // Exact file names; lower-cased extensions; captions in sorted order.
    CodeEditParser *parserForFileName(const QString &fileName) const { return m_byFileName.value(fileName); }
    CodeEditParser *parserForExtension(const QString &extension) const
    {
        return m_byExtension.value(extension.toLower());
    }
    QStringList parserNames() const;
    CodeEditParser *parserByName(const QString &caption) const;
    const std::vector<Entry> &entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    QHash<QString, CodeEditParser *> m_byExtension;
    QHash<QString, CodeEditParser *> m_byFileName;
    std::vector<std::unique_ptr<CodeEditSyntaxChecker>> m_checkers;
    QHash<QString, CodeEditSyntaxChecker *> m_checkerByExtension;
    QMap<QString, CodeEditSyntaxChecker *> m_checkerByName;
};

CodeEditParser *registerCodeEditParser(const QStringList &extensions, const QStringList &fileNames,
                                       const QString &caption, std::unique_ptr<CodeEditParser> parser);
void registerSyntaxChecker(const QStringList &extensions, std::unique_ptr<CodeEditSyntaxChecker> checker);
void registerSyntaxChecker(const QStringList &extensions, const QString &name,
                           std::unique_ptr<CodeEditSyntaxChecker> checker);
// The names the editor's "Syntax &Highlighting" menu lists, in order, and
// the parser of one (a later registration of a name wins).
QStringList codeEditParserNames();
CodeEditParser *codeEditParserByName(const QString &name);
CodeEditParser *codeEditParserForFileName(const QString &fileName);
CodeEditParser *codeEditParserForExtension(const QString &extension);
