#include "project/diagnosticparser.h"


#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the digits at `p` (there is at least one), stopping at INT_MAX.
int readNumber(const char *&p, const char *end)
{
    qint64 value = 0;
    for (; p < end && isDigit(*p); ++p)
        value = std::min<qint64>(INT_MAX, value * 10 + (*p - '0'));
    return int(value);
}

// Where the file name starts: the first word that begins with '/' or "./"
// (only a blank separates words, not a tab), else the start of the text.
const char *fileNameStart(const char *text, const char *end)
{
    for (const char *p = text; p < end; ++p) {
        if (p != text && p[-1] != ' ')
            continue;
        if (*p == '/' || (*p == '.' && p + 1 < end && p[1] == '/'))
            return p;
    }
    return text;
}

} // namespace

const char *parseFileLineColumn(const char *text, qsizetype length, QString &file, int &line, int &column)
{
    line = -1;
    column = -1;
    file.clear();
    if (!text || length <= 0)
        return nullptr;
    const char *end = text + length;
    const char *start = fileNameStart(text, end);
    const char *colon = firstColon(start, end - start);
    if (!colon)
        return nullptr;
    file = QString::fromUtf8(start, colon - start);
    const char *p = colon + 1;
    if (p == end || !isDigit(*p))
        return p;
    line = readNumber(p, end);
    if (p == end || *p != ':' || p + 1 == end || !isDigit(p[1]))
        return p;
    ++p;
    column = readNumber(p, end);
    return p;
}

const char *firstColon(const char *text, qsizetype length)
{
    if (!text)
        return nullptr;
    if (length < 0)
        return std::strchr(text, ':');
    return static_cast<const char *>(std::memchr(text, ':', std::size_t(length)));
}

DiagnosticParser::~DiagnosticParser() = default;

bool DiagnosticParser::ignoreLine(const QString &)
{
    return false;
}

void DiagnosticParser::setDirectory(const QString &directory)
{
    m_directory = directory;
}

void DiagnosticParser::setToolName(const QString &name)
{
    m_toolName = name;
    m_toolKind = classifyTool(name);
}

DiagnosticToolKind DiagnosticParser::classifyTool(const QString &name)
{
    enum Match {
        Exact,
        Suffix,
        // "g++" alone or after a cross compiler's prefix ("arm-none-eabi-g++"):
        // a plain suffix test would take "clang++" for the GNU compiler.
        GnuCxx,
    };
    struct Rule
    {
        const char *text;
        Match match;
        DiagnosticToolKind kind;
    };
    static const Rule rules[] = {
        {"cc1", Exact, ToolCC1},           {"cc1plus", Exact, ToolCC1Plus},  {"as", Exact, ToolAs},
        {"gcc", Suffix, ToolGCC},          {"g++", GnuCxx, ToolGPlusPlus},   {"ld", Exact, ToolLd},
        {"clang", Exact, ToolClang},       {"iasmarm", Exact, ToolIASMARM},  {"iccarm", Exact, ToolICCARM},
        {"ilinkarm", Exact, ToolILINKARM}, {"ltollvm", Exact, ToolLTOLLVM},
    };
    for (const Rule &rule : rules) {
        const QLatin1StringView text(rule.text);
        const bool matches = rule.match == Exact ? name == text
            : rule.match == Suffix               ? name.endsWith(text)
                                                 : name == text || name.endsWith(QLatin1Char('-') + QString(text));
        if (matches)
            return rule.kind;
    }
    return ToolUnknown;
}

Bookmark DiagnosticParser::makeDiagnostic(const QString &url, int line, int column, const QString &message, int kind)
{
    // An empty message becomes the file's name (the record's own rule).
    return Bookmark(url, line, column, message, kind, 0, 0, QString(), 0);
}
