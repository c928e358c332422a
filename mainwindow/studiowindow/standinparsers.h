#pragma once

#include "editor/core/codeeditparserregistry.h"

#include <QString>

// Until the XML syntax checker exists, its row registers a checker that
// accepts every text and names the class that will take its place.
class StandInSyntaxChecker : public CodeEditSyntaxChecker
{
public:
    explicit StandInSyntaxChecker(const QString &className) : m_className(className) {}
    bool checkSyntax(const QString &text, QString &message) override;
    QString className() const { return m_className; }

private:
    QString m_className;
};

// Registers the colouring parsers of the main window in order: every row of
// the parser table that is not the product layer's, each with its own new
// parser, and the XML checker after the VHDL row. Languages whose parser is
// not built yet colour nothing (the table's plain stand-in).
void registerCodeEditParsers();
