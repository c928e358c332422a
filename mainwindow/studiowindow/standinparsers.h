#pragma once

#include "editor/parsers/codeeditparser.h"
#include "editor/core/codeeditparserregistry.h"

#include <QString>

// Until the colouring parsers of each language exist, every language's row
// registers a parser that leaves the text uncoloured and names the class
// that will take its place; the XML checker likewise accepts every text.
class StandInParser : public CodeEditParser
{
public:
    explicit StandInParser(const QString &className) : m_className(className) {}
    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
    QString className() const { return m_className; }

private:
    QString m_className;
};

class StandInSyntaxChecker : public CodeEditSyntaxChecker
{
public:
    explicit StandInSyntaxChecker(const QString &className) : m_className(className) {}
    bool checkSyntax(const QString &text, QString &message) override;
    QString className() const { return m_className; }

private:
    QString m_className;
};

// Registers the nineteen language rows in menu order, with the XML checker
// after the VHDL row. The C/C++ row always covers the C++ extensions (the
// empty one of names without a suffix too), whether or not the product
// offers C++ files.
void registerStandInParsers();
