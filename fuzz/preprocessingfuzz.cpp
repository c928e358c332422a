/*
 * Each entry peels a flag byte off the input, cuts the rest into its parts, runs the code under
 * test and discards what it returns, so only a crash, a hang or runaway memory counts as a
 * finding. For XML, splitFiles turns one input into a document and a set of named files, and two
 * subclasses redirect their base's include hook to that set instead of the disk. Both forms then
 * preprocess the same document, one after the other, with one MacroTable between them.
 */
#include "fuzz/preprocessingfuzz.h"

#include "settings/macros/escapedlist.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/xmlpp.h"
#include "settings/macros/xmlpp2.h"
#include "support/diagnosticlog.h"
#include "support/texthelpers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>

namespace {

// Diagnostics are expected by the thousand; the log stays quiet.
void silenceLog()
{
    // The initializer of a function-local static runs once per process, on the first call, so
    // later inputs leave the mask alone.
    static const bool silenced = [] {
        setLogMask(0);
        return true;
    }();
    Q_UNUSED(silenced);
}

QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    // Makes a deep copy, so the result does not depend on the fuzzer's buffer.
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Included files by their last name component.
using FileSet = QHash<QString, QByteArray>;

// Cuts the input at its "@@" lines. For example, "a\n@@\nb" gives the document "a" and the file
// f1.xml with "b"; the line breaks around the separator belong to neither.
FileSet splitFiles(const QByteArray &input, QByteArray *document)
{
    const QList<QByteArray> parts = input.split('\n');
    FileSet files;
    QByteArray current;
    int index = 0;
    bool started = false;
    const auto store = [&] {
        if (index == 0)
            *document = current;
        else
            files.insert(QStringLiteral("f%1.xml").arg(index), current);
    };
    for (const QByteArray &line : parts) {
        // After seven separators the eighth file is open, and further "@@" lines become part of
        // its text.
        if (line == "@@" && index < 7) {
            store();
            current.clear();
            started = false;
            ++index;
            continue;
        }
        // A flag rather than a test for empty text, because a file may begin with an empty line:
        // the lines "" and "x" must join to "\nx", not to "x".
        if (started)
            current += '\n';
        current += line;
        started = true;
    }
    // The last file has no separator after it, so it is stored here; without any separator this is
    // the document itself.
    store();
    return files;
}

QString includeName(const QString &path)
{
    return QFileInfo(path).fileName();
}

class InMemoryXmlPP : public XmlPP
{
public:
    InMemoryXmlPP(MacroTable &macros, const FileSet &files) : XmlPP(macros), m_files(files) {}

protected:
    QString readIncludeFile(const QString &path, bool, QByteArray *content) override
    {
        // The document is not in the set, so including f0.xml fails, while f1.xml can include
        // itself and recurse.
        const auto found = m_files.constFind(includeName(path));
        if (found == m_files.constEnd())
            return QStringLiteral("No such file or directory");
        *content = *found;
        return QString();
    }

private:
    // Held by reference: the set must outlive the preprocessor, which is why the caller declares
    // it first.
    const FileSet &m_files;
};

class InMemoryDocument : public XMLPP2
{
public:
    InMemoryDocument(MacroTable &macros, const FileSet &files) : XMLPP2(macros), m_files(files) {}
    void warning(const QString &) override {}

protected:
    bool loadIncludeFile(const QString &path, bool *readable) override
    {
        const auto found = m_files.constFind(includeName(path));
        *readable = found != m_files.constEnd();
        // A miss still goes through the base class's file loading, under a directory not meant to
        // exist, so that its own failure path runs.
        if (!*readable)
            return loadFile(QStringLiteral("/nonexistent-fuzz-directory/") + includeName(path));
        return parse(*found);
    }

private:
    const FileSet &m_files;
};

// Smaller than the defaults, so that an input that spends its budget still
// ends well within the fuzzer's time-out under the sanitizers; the bounding
// itself is the same.
const PreprocessorBudget::Limits fuzzLimits{20'000, 4 * 1024 * 1024, 200};

// The definitions build on each other: with each reference replaced by its value, B becomes "1x"
// and wide "1x1x1x1x".
const QString walkDefinitions = QStringLiteral("A=1;B=$(A)x;platform=ARM;wide=$(B)$(B)$(B)$(B)");

} // namespace

int fuzzMacroExpansion(const std::uint8_t *data, std::size_t size)
{
    silenceLog();
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const QString input = QString::fromUtf8(bytesOf(data + 1, size - 1));
    const qsizetype separator = input.indexOf(QLatin1String("\n--\n"));
    const QString definitionsText = separator < 0 ? QString() : input.left(separator);
    // The separator is four characters long, including the line break before the dashes. In
    // "A=1\n--\n$(A)" it is found at 3, so the definitions are "A=1" and the text starts at 7.
    const QString text = separator < 0 ? input : input.mid(separator + 4);
    const MacroMap definitions = parseMacroDefinitions(definitionsText.split(u'\n'));

    MacroTable table;
    if (flags & 4)
        table.setGlobalMacros(definitions);
    table.expand(definitions, text, flags & 1, flags & 2);
    expandVariables(text, definitions, flags & 8);
    parseMacroDefinitions(splitEscapedList(text, false));
    return 0;
}

int fuzzXmlPreprocessor(const std::uint8_t *data, std::size_t size)
{
    silenceLog();
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const bool expand = flags & 1;
    const QString definitions = (flags & 2) ? walkDefinitions : QString();
    QByteArray document;
    const FileSet files = splitFiles(bytesOf(data + 1, size - 1), &document);
    const QString fileName = QStringLiteral("/fuzz/f0.xml");

    // Shared by both blocks, so the second form sees whatever the first leaves in the table.
    MacroTable macros;
    {
        InMemoryXmlPP preprocessor(macros, files);
        preprocessor.setOutputLimits(fuzzLimits);
        if (!definitions.isEmpty())
            preprocessor.setVariable(QStringLiteral("A"), QStringLiteral("1"));
        preprocessor.process(QString::fromUtf8(document), expand, nullptr, nullptr, nullptr, fileName);
        preprocessor.document().toByteArray();
    }
    {
        InMemoryDocument own(macros, files);
        own.setOutputLimits(fuzzLimits);
        // Only a document that loaded is written out again, to a buffer in memory.
        if (own.loadPreprocessedText(document, definitions, expand)) {
            QBuffer written;
            written.open(QIODevice::WriteOnly);
            own.write(written, 2, 75);
        }
    }
    return 0;
}
