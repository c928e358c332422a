#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What a C++ module dependency scanner answers in the P1689 JSON form, as far
// as the build needs it. Every other member of the answer is ignored.

// One rule: the object file a source compiles to, the one named module it
// provides, and the sources of the modules it imports.
struct ModuleScanRule
{
    // Empty when the rule names no primary output (or not as a string).
    QString primaryOutput;
    // The logical name when "provides" lists exactly one module and that
    // one has a non-empty name; empty otherwise.
    QString providedModule;
    // Whether the rule has a "requires" array at all (an empty one counts).
    bool hasRequirements = false;
    // The "source-path" of each requirement that has one, in order; header
    // units and modules without a source are left out.
    QStringList requiredSources;
};

struct ModuleScanAnswer
{
    // Whether the answer has a "rules" array; without one nothing is known.
    bool hasRules = false;
    std::vector<ModuleScanRule> rules;
};

// Reads the scanner's standard output. Throws HException (with the line and
// column) when the text is not JSON, also when it is empty.
ModuleScanAnswer readModuleScanAnswer(const QString &text);
