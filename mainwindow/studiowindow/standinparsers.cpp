#include "mainwindow/studiowindow/standinparsers.h"

#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditparserregistrations.h"

namespace {

// The XML checker is registered right after this row.
const QString checkerAfterLanguage = QStringLiteral("&VHDL");

} // namespace

bool StandInSyntaxChecker::checkSyntax(const QString &text, QString &message)
{
    Q_UNUSED(text);
    message.clear();
    return true;
}

void registerCodeEditParsers()
{
    for (const CodeEditParserRegistration &row : codeEditParserRegistrations()) {
        if (row.productLayer)
            continue;
        registerCodeEditParser(row.extensions, row.fileNames, row.languageName, row.factory());
        if (row.languageName == checkerAfterLanguage) {
            registerSyntaxChecker({QStringLiteral("xml"), QStringLiteral("xsl"), QStringLiteral("fo"),
                                   QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("svd"),
                                   QStringLiteral("kwp"), QStringLiteral("kws"), QStringLiteral("qxProject")},
                                  std::make_unique<StandInSyntaxChecker>(QStringLiteral("CodeSyntaxXMLChecker")));
        }
    }
}
