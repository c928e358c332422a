/*
 * Decodes the input, has readModuleScanAnswer parse it and checks that the flags of the result
 * agree with its lists. A refusal by HException ends the input normally.
 */
#include "fuzz/modulescanfuzz.h"

#include "projectsystems/standard/modulescananswer.h"

#include "support/hexception.h"

#include <QString>

#include <cstdlib>

namespace {

void checkModuleScan(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

int fuzzModuleScan(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ModuleScanAnswer answer;
    try {
        answer = readModuleScanAnswer(text);
    } catch (const HException &) {
        return 0;
    }
    // A list may hold entries only if its flag is set; a set flag with an empty list is allowed.
    checkModuleScan(answer.hasRules || answer.rules.empty());
    for (const ModuleScanRule &rule : answer.rules) {
        checkModuleScan(rule.hasRequirements || rule.requiredSources.isEmpty());
        for (const QString &source : rule.requiredSources)
            checkModuleScan(!source.isEmpty());
    }
    return 0;
}
