/*
 * Keeps the parsers and syntax checkers in one shared registry and answers lookups by path,
 * extension, file name or caption. Two owning vectors hold the objects, while the hashes and the
 * map hold plain pointers into them, so a replaced mapping leaves the earlier object alive. The
 * free functions at file scope forward to the single instance. Registration has to come before a
 * lookup that should find its result; a miss gives null.
 */
#include "editor/core/codeeditparserregistry.h"

#include "editor/parsers/codeeditparser.h"

#include <QFileInfo>

namespace {

// The file's extension as the table keys it: after the last dot of the file
// name, lower-cased; empty for a name without a dot.
QString extensionKey(const QString &path)
{
    // The suffix carries no dot: "src/Main.CPP" gives "cpp" and "a.tar.gz" gives "gz", so an
    // extension registered as ".cpp" would never match.
    return QFileInfo(path).suffix().toLower();
}

} // namespace

CodeEditSyntaxChecker::~CodeEditSyntaxChecker() = default;

CodeEditParserRegistry &CodeEditParserRegistry::instance()
{
    // Built on the first call, so registrations work whatever the order in which other static
    // objects are initialised.
    static CodeEditParserRegistry registry;
    return registry;
}

CodeEditParser *CodeEditParserRegistry::add(const QStringList &extensions, const QStringList &fileNames,
                                            const QString &caption, std::unique_ptr<CodeEditParser> parser)
{
    // Taken before the move below empties `parser`; it stays valid when the vector grows, since
    // only the owning pointers move.
    CodeEditParser *raw = parser.get();
    for (const QString &extension : extensions)
        m_byExtension.insert(extension.toLower(), raw);
    for (const QString &name : fileNames)
        m_byFileName.insert(name, raw);
    m_entries.push_back({caption, extensions, fileNames, std::move(parser)});
    return raw;
}

void CodeEditParserRegistry::addSyntaxChecker(const QStringList &extensions, const QString &caption,
                                              std::unique_ptr<CodeEditSyntaxChecker> checker)
{
    for (const QString &extension : extensions)
        m_checkerByExtension.insert(extension.toLower(), checker.get());
    // A checker without a caption is found by extension alone and stays out of
    // syntaxCheckerNames().
    if (!caption.isEmpty())
        m_checkerByName.insert(caption, checker.get());
    m_checkers.push_back(std::move(checker));
}

CodeEditParser *CodeEditParserRegistry::parserFor(const QString &path) const
{
    const QString name = QFileInfo(path).fileName();
    // An exact, case-sensitive name beats the extension: with "CMakeLists.txt" registered, that
    // file never reaches the "txt" parser.
    if (CodeEditParser *parser = m_byFileName.value(name))
        return parser;
    return m_byExtension.value(extensionKey(path));
}

CodeEditSyntaxChecker *CodeEditParserRegistry::syntaxCheckerFor(const QString &path) const
{
    return m_checkerByExtension.value(extensionKey(path));
}

CodeEditParser *registerCodeEditParser(const QStringList &extensions, const QStringList &fileNames,
                                       const QString &caption, std::unique_ptr<CodeEditParser> parser)
{
    return CodeEditParserRegistry::instance().add(extensions, fileNames, caption, std::move(parser));
}

void registerSyntaxChecker(const QStringList &extensions, std::unique_ptr<CodeEditSyntaxChecker> checker)
{
    CodeEditParserRegistry::instance().addSyntaxChecker(extensions, QString(), std::move(checker));
}

void registerSyntaxChecker(const QStringList &extensions, const QString &name,
                           std::unique_ptr<CodeEditSyntaxChecker> checker)
{
    CodeEditParserRegistry::instance().addSyntaxChecker(extensions, name, std::move(checker));
}

QStringList CodeEditParserRegistry::parserNames() const
{
    QStringList names;
    for (const Entry &entry : m_entries) {
        // Several entries may share a caption; it is listed once.
        if (!names.contains(entry.caption))
            names.append(entry.caption);
    }
    names.sort();
    return names;
}

CodeEditParser *CodeEditParserRegistry::parserByName(const QString &caption) const
{
    // Walks from the newest entry back, so the latest of several equal captions answers.
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->caption == caption)
            return entry->parser.get();
    }
    return nullptr;
}

QStringList codeEditParserNames()
{
    return CodeEditParserRegistry::instance().parserNames();
}

CodeEditParser *codeEditParserByName(const QString &name)
{
    return CodeEditParserRegistry::instance().parserByName(name);
}

CodeEditParser *codeEditParserForFileName(const QString &fileName)
{
    return CodeEditParserRegistry::instance().parserForFileName(fileName);
}

CodeEditParser *codeEditParserForExtension(const QString &extension)
{
    return CodeEditParserRegistry::instance().parserForExtension(extension);
}
