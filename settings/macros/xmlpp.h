#pragma once

#include "settings/macros/macrotable.h"
#include "settings/macros/preprocessorbudget.h"

#include <QDomDocument>
#include <QIODevice>
#include <QString>

// The definition-file preprocessor over Qt DOM documents, through which the
// installation's config.xml, GUI definitions, schemes and package files pass.
// Directives: if, ifnot, ifdef, ifndef, switch, include (XML or text),
// define, define_macro, expand_definition and the attribute
// expand_attributes. Other elements are ordinary: they stay and are walked.
//
// One variables map serves a whole walk, so a definition is seen by every
// element after it in document order; only an include with "macros" walks
// its content with a map of its own. Diagnostics go to the diagnostic log
// ("warning" or "error", each only when the log mask enables it).
//
// Includes nest at most maximumIncludeDepth deep (a file that includes
// itself stops there with an error); elements deeper than maximumWalkDepth
// are left unwalked, with an error, to protect the stack. What the directives
// of one document produce is bounded (PreprocessorBudget): past it the walk
// stops with an error, the document stays as processed so far, and
// processFile and process answer false.
class XmlPP
{
public:
    static constexpr int maximumIncludeDepth = 32;
    static constexpr int maximumWalkDepth = 1024;

    // The table expands include file names with its system macros; it must
    // outlive the preprocessor. The variables start as the default variables.
    explicit XmlPP(MacroTable &macros);
    virtual ~XmlPP();

    // The process-wide defaults that later preprocessors start from: ide,
    // ide_branding, ide_owner, ide_url, ide_product_generic_name,
    // ide_major_version, ide_minor_version, ide_revision, platform, release,
    // host_os, build and host.
    static void setDefaultVariable(const QString &name, const QString &value);
    static MacroMap defaultVariables();

    void setVariable(const QString &name, const QString &value) { m_variables.insert(name, value); }
    // Empty when undefined.
    QString variable(const QString &name) const { return m_variables.value(name); }
    const MacroMap &variables() const { return m_variables; }

    QDomDocument &document() { return m_document; }

    // Parses without preprocessing. HTML entities the file does not declare
    // (&nbsp; and the like) are taken as the characters they name. Text that
    // is only white space is dropped, as Qt's parser does, unless keepBlankText
    // is set (pages, where a blank between inline elements is content).
    // Either way elements nest at most maximumXmlDepth levels (domreader.h).
    static bool setContent(QDomDocument &document, const QString &text, QString *errorMessage, int *errorLine,
                           int *errorColumn, bool keepBlankText = false);

    // Reads the file as UTF-8 and preprocesses it with the object's variables
    // plus the ';'-list of "name=value" definitions; the object's variables
    // stay as they were. False when the file cannot be opened (the position
    // untouched) or parsed (the position set), or when the output grew past
    // the budget (the position untouched); `errorMessage`, when given, then
    // says why.
    bool processFile(const QString &path, const QString &macros, bool expand, int *errorLine, int *errorColumn,
                     QString *errorMessage = nullptr);
    // Parses the text and preprocesses it with the object's own variables,
    // which keep the walk's definitions. Past the output budget: false, the
    // message set to the diagnostic and the position untouched.
    bool process(const QString &text, bool expand, QString *errorMessage, int *errorLine, int *errorColumn,
                 const QString &fileName);
    // The same for the rest of a device's content, read as UTF-8 (the stream
    // form of Qt's SAX input sources, which Qt 6 no longer has).
    bool process(QIODevice &input, bool expand, QString *errorMessage, int *errorLine, int *errorColumn,
                 const QString &fileName);

    // Walks `first` and its following siblings; `fileName` is the current
    // file, against whose directory relative include names resolve. A call
    // from outside a walk starts a new output budget.
    void processConditionals(QDomNode first, const QString &fileName, MacroMap &variables, bool expand);
    // True when the last walk stopped at the output budget.
    bool outputBudgetExceeded() const { return m_budget.exceeded(); }
    const PreprocessorBudget &outputBudget() const { return m_budget; }
    // Other limits than the defaults, for the documents that follow.
    void setOutputLimits(const PreprocessorBudget::Limits &limits) { m_budget = PreprocessorBudget(limits); }

    // Every attribute of the element expanded with the variables.
    void expandAttributes(QDomElement element, const MacroMap &variables);

protected:
    // The content of an included file (text mode: line ends read as "\n"),
    // read through the input gate (support/inputfile.h); empty on success,
    // else why it cannot be read (the system's reason, "not a regular
    // file", "file too large"). A preprocessor that includes from elsewhere
    // than the file system overrides it.
    virtual QString readIncludeFile(const QString &path, bool textMode, QByteArray *content);

private:
    class Walk;
    friend class Walk;

    // Counts produced output; false once the budget is passed (reported the
    // first time).
    bool charge(qint64 nodes, qint64 bytes, qint64 inclusions = 0);

    QDomDocument m_document;
    MacroTable &m_macros;
    MacroMap m_variables;
    int m_includeDepth = 0;
    int m_walkDepth = 0;
    PreprocessorBudget m_budget;
};

// Named HTML character entities (&nbsp;, &middot;, &copy;, ...) that the
// text's document type does not declare become numeric character references,
// outside comments and CDATA sections; other text is left as it is. Qt's DOM
// parser refuses undeclared entities, while the system's definition files
// have always used them.
QString replaceHtmlEntities(const QString &text);
