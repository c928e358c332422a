#include "project/diagnosticparser.h"

#include <iterator>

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
