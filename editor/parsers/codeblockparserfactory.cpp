/*
 * Turns a language name into a new parser by testing it against fixed names one after another. The
 * comparison is case-sensitive, so "C" or "XML" finds nothing.
 */
#include "editor/parsers/codeblockparserfactory.h"

#include "editor/parsers/codeeditassemblyparser.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditjavascriptparser.h"
#include "editor/parsers/codeeditvolbrixparser.h"
#include "editor/parsers/codeeditxmlparser.h"

std::unique_ptr<CodeEditParser> createCodeBlockParser(const QString &language)
{
    if (language == QLatin1String("basic") || language == QLatin1String("classic-basic"))
        return std::make_unique<CodeEditVolbrixParser>();
    if (language == QLatin1String("c"))
        return std::make_unique<CodeEditCParser>(true);
    if (language == QLatin1String("xml"))
        return std::make_unique<CodeEditXMLParser>();
    if (language == QLatin1String("asm"))
        return std::make_unique<CodeEditAssemblyParser>();
    if (language == QLatin1String("javascript") || language == QLatin1String("js"))
        return std::make_unique<CodeEditJavaScriptParser>();
    // Null is an ordinary answer here, not a failure: a caller has to test the result before using
    // it.
    return nullptr;
}
