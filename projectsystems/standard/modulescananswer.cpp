// Reading the module dependencies a scanner prints. The lookups go through
// the member maps directly: member names such as "primary-output" are taken
// as they stand, never as lookup paths.

#include "projectsystems/standard/modulescananswer.h"

#include "support/json.h"

namespace {

const JSON::Value *namedMember(const JSON::Value &value, const QString &name)
{
    const JSON::Object &members = value.toObject();
    const auto found = members.find(name);
    return found == members.end() ? nullptr : found->second.get();
}

// The member's text when it is a string, else an empty text.
QString stringMember(const JSON::Value &value, const QString &name)
{
    const JSON::Value *member = namedMember(value, name);
    return member && member->isString() ? member->toString() : QString();
}

// The member's elements when it is an array, else null.
const JSON::Array *arrayMember(const JSON::Value &value, const QString &name)
{
    const JSON::Value *member = namedMember(value, name);
    return member && member->isArray() ? &member->toArray() : nullptr;
}

ModuleScanRule readModuleScanRule(const JSON::Value &entry)
{
    ModuleScanRule rule;
    rule.primaryOutput = stringMember(entry, QStringLiteral("primary-output"));
    // A source that provides several modules names none of them: the build
    // maps one module to one object file.
    const JSON::Array *provides = arrayMember(entry, QStringLiteral("provides"));
    if (provides && provides->size() == 1)
        rule.providedModule = stringMember(*provides->front(), QStringLiteral("logical-name"));
    if (const JSON::Array *requirements = arrayMember(entry, QStringLiteral("requires"))) {
        rule.hasRequirements = true;
        for (const auto &requirement : *requirements) {
            const QString source = stringMember(*requirement, QStringLiteral("source-path"));
            if (!source.isEmpty())
                rule.requiredSources.append(source);
        }
    }
    return rule;
}

} // namespace

ModuleScanAnswer readModuleScanAnswer(const QString &text)
{
    const JSON::Value document(text);
    ModuleScanAnswer answer;
    const JSON::Array *rules = arrayMember(document, QStringLiteral("rules"));
    if (!rules)
        return answer;
    answer.hasRules = true;
    answer.rules.reserve(rules->size());
    for (const auto &entry : *rules)
        answer.rules.push_back(readModuleScanRule(*entry));
    return answer;
}
