#pragma once

// The colouring parsers the main windows register, as data: one row per
// language in the order of registration, with its file extensions (lower
// case, the empty extension standing for files without one), exact file
// names and whether the product layer's window registers it. Languages
// whose parser class is not built yet make the plain stand-in.

#include "editor/parsers/codeeditparser.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct CodeEditParserRegistration
{
    QString languageName;
    QStringList extensions;
    QStringList fileNames;
    bool productLayer = false;
    std::function<std::unique_ptr<CodeEditParser>()> factory;
};

const std::vector<CodeEditParserRegistration> &codeEditParserRegistrations();

// The stand-in of a language without its own parser yet: the line in
// style 0, no folding, no delimiter matching.
class CodeEditPlainTextParser : public CodeEditParser
{
public:
    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
};
