#include "editor/commands/codesyntaxchecker.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>

bool CodeSyntaxChecker::checkSyntax(const QString &text, QString &message)
{
    return check(text, &message, nullptr, nullptr, 0);
}

void CodeSyntaxXMLChecker::setOptions(int newOptions)
{
    options = newOptions;
    processNamespaces = (newOptions & 0xF) == 0xF;
}

bool CodeSyntaxXMLChecker::check(const QString &text, QString *message, int *line, int *column, int newOptions)
{
    if (newOptions != 0)
        setOptions(newOptions);
    QDomDocument document(QStringLiteral("XML"));
    errorMessage.clear();
    errorLine = 0;
    errorColumn = 0;
    if (document.setContent(blankUndeclaredEntityReferences(text), processNamespaces, &errorMessage, &errorLine,
                            &errorColumn)) {
        if (message)
            *message = QStringLiteral("Valid Syntax");
        return true;
    }
    if (message)
        *message = errorMessage;
    if (line)
        *line = errorLine;
    if (column)
        *column = errorColumn;
    return false;
}

QString blankUndeclaredEntityReferences(const QString &text)
{
    static const QRegularExpression declaration(QStringLiteral(R"(<!ENTITY\s+(?!%)([^\s>]+))"));
    static const QRegularExpression reference(QStringLiteral(R"(&([A-Za-z_:][-A-Za-z0-9._:]*);)"));
    QSet<QString> known{QStringLiteral("lt"), QStringLiteral("gt"), QStringLiteral("amp"), QStringLiteral("apos"),
                        QStringLiteral("quot")};
    for (auto match = declaration.globalMatch(text); match.hasNext();)
        known.insert(match.next().captured(1));
    QString result = text;
    for (auto match = reference.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (!known.contains(found.captured(1)))
            result.replace(found.capturedStart(), found.capturedLength(), QString(found.capturedLength(), u' '));
    }
    return result;
}

void registerXmlSyntaxChecker()
{
    registerSyntaxChecker({QStringLiteral("xml"), QStringLiteral("xsl"), QStringLiteral("fo"), QStringLiteral("htm"),
                           QStringLiteral("html"), QStringLiteral("svd"), QStringLiteral("kwp"), QStringLiteral("kws"),
                           QStringLiteral("qxProject")},
                          QStringLiteral("&XML"), std::make_unique<CodeSyntaxXMLChecker>());
}
