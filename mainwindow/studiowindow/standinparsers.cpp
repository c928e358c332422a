/*
 * Fills the parser registry from the table of registrations, keeping the table's order and
 * slipping the XML checker in at a fixed place.
 */
#include "mainwindow/studiowindow/standinparsers.h"

#include "editor/commands/codesyntaxchecker.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditparserregistrations.h"

namespace {

// The XML checker is registered right after this row.
const QString checkerAfterLanguage = QStringLiteral("&VHDL");

} // namespace

void registerCodeEditParsers()
{
    for (const CodeEditParserRegistration &row : codeEditParserRegistrations()) {
        // A skipped row also bypasses the checker test below.
        if (row.productLayer)
            continue;
        registerCodeEditParser(row.extensions, row.fileNames, row.languageName, row.factory());
        if (row.languageName == checkerAfterLanguage)
            registerXmlSyntaxChecker();
    }
}
