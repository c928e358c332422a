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
    // Tested in this order; the suffix rules sit between the exact names
    // as the classification has always been made.
    struct Rule
    {
        const char *text;
        bool suffix;
        DiagnosticToolKind kind;
    };
    static const Rule rules[] = {
        {"cc1", false, ToolCC1},         {"cc1plus", false, ToolCC1Plus},    {"as", false, ToolAs},
        {"gcc", true, ToolGCC},          {"g++", true, ToolGPlusPlus},       {"ld", false, ToolLd},
        {"clang", false, ToolClang},     {"iasmarm", false, ToolIASMARM},    {"iccarm", false, ToolICCARM},
        {"ilinkarm", false, ToolILINKARM}, {"ltollvm", false, ToolLTOLLVM},
    };
    for (const Rule &rule : rules) {
        const QLatin1StringView text(rule.text);
        if (rule.suffix ? name.endsWith(text) : name == text)
            return rule.kind;
    }
    return ToolUnknown;
}
