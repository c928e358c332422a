#pragma once

// In-memory syntax checkers of the code editor's documents. A checker is
// registered for file extensions (registerSyntaxChecker) and taken by the
// editors of those files; CodeEdit::checkSyntax reports its verdict.

#include "editor/core/codeeditparserregistry.h"

#include <QString>

class CodeSyntaxChecker : public CodeEditSyntaxChecker
{
public:
    // True when the text is well formed; otherwise the out-parameters (each
    // may be null) receive the first fault and its line and column,
    // counted from 1. Options other than 0 are set first.
    virtual bool check(const QString &text, QString *message, int *line, int *column, int options) = 0;
    virtual void setOptions(int options) = 0;

    // The registry's form: check with options 0.
    bool checkSyntax(const QString &text, QString &message) override;
};

// Well-formed XML. Namespaces are processed when the low four bits of the
// options are all set. References to entities that are neither predefined
// nor declared in the document (HTML's &nbsp; and friends) count as text:
// they become as many spaces before parsing, so later positions stay.
class CodeSyntaxXMLChecker : public CodeSyntaxChecker
{
public:
    explicit CodeSyntaxXMLChecker(int options = 0) { CodeSyntaxXMLChecker::setOptions(options); }

    bool check(const QString &text, QString *message, int *line, int *column, int options) override;
    void setOptions(int newOptions) override;
    bool processesNamespaces() const { return processNamespaces; }

private:
    int options = 0;
    bool processNamespaces = false;
    QString errorMessage;
    int errorLine = 0;
    int errorColumn = 0;
};

// The text with every reference to an undeclared, non-predefined entity
// replaced by spaces of the same length.
QString blankUndeclaredEntityReferences(const QString &text);

// Registers one CodeSyntaxXMLChecker as "&XML" for "xml", "xsl", "fo",
// "htm", "html", "svd", "kwp", "kws" and "qxProject".
void registerXmlSyntaxChecker();
