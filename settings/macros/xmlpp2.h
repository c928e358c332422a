#pragma once

#include "settings/macros/macrotable.h"
#include "settings/macros/preprocessorbudget.h"
#include "support/xmldocument.h"

#include <QString>

#include <map>
#include <memory>

class ExpressionEvaluator;

// A document of the own XML model that runs the definition-file preprocessor
// over its tree after loading: conditions (if, ifnot, ifdef, ifndef, ifex,
// switch), include, define, for and foreach loops, and named fragments
// (xmldef, xmlput). Directives leave the tree; ordinary elements stay and
// are walked into. Every diagnostic goes to warning(), which the concrete
// document implements.
//
// Preprocessor variables are a name-to-text map of each walk. The children
// of an element, and the content a directive selects, are walked with a copy
// of it, so a definition is seen by its following siblings and their
// descendants only.
//
// Unbounded input is bounded: includes and fragment insertions nest at most
// maximumInsertionDepth deep (a file that includes itself stops there), a
// loop makes at most maximumLoopIterations rounds, and a loop whose index
// would never reach its end is refused; each with a diagnostic. What the
// directives of one document produce is bounded too (PreprocessorBudget):
// past it the walk stops with a diagnostic and the load fails.
class XMLPP2 : public XMLDocument
{
public:
    static constexpr int maximumInsertionDepth = 32;
    static constexpr int maximumLoopIterations = 65536;
    // Deeper elements (only reachable by stacking includes and fragments)
    // are left unwalked, with a diagnostic, to protect the stack.
    static constexpr int maximumWalkDepth = 1024;

    // The table expands include file names with its system macros; it must
    // outlive the document.
    explicit XMLPP2(MacroTable &macros, bool keepText = false);
    ~XMLPP2() override;

    // Loads the file and preprocesses its root with the ';'-list of
    // "name=value" definitions ('\' escapes) as variables; false, without
    // preprocessing, when the file cannot be read or parsed, and false, with
    // the tree as far as it was preprocessed, when the output grew past the
    // budget (outputBudgetExceeded) or, in a document that requires whole
    // documents (setRequireWholeDocument), an include failed
    // (includeFailure).
    bool loadPreprocessed(const QString &path, const QString &macros, bool expand);
    // The same for a text, walked with an empty current file name.
    bool loadPreprocessedText(const QByteArray &text, const QString &macros, bool expand);

    // Walks `first` and its following siblings. Relative include names are
    // taken relative to the directory of `fileName`. With `expand`, attribute
    // values holding '$' are expanded with the variables before each element
    // is looked at. A call from outside a walk starts a new output budget.
    void processConditionals(XMLNode *first, const QString &fileName, const MacroMap &variables, bool expand);
    // The diagnostic of the first include of the last load that failed (no
    // file name, a file that cannot be read or does not parse, nested too
    // deep); empty when none did. The include element stays as an ordinary
    // element either way.
    const QString &includeFailure() const { return m_includeFailure; }
    // True when the last walk stopped at the output budget.
    bool outputBudgetExceeded() const { return m_budget.exceeded(); }
    // Why the last load failed, as its user is told: "grows past the
    // preprocessor's limits", "has a failed include (<diagnostic>)",
    // "cannot be read (<reason>)" or "does not parse (line <n>: <error>)".
    QString loadFailureText() const;
    const PreprocessorBudget &outputBudget() const { return m_budget; }
    // Other limits than the defaults, for the documents that follow.
    void setOutputLimits(const PreprocessorBudget::Limits &limits) { m_budget = PreprocessorBudget(limits); }

    virtual void warning(const QString &text) = 0;

    // The fragments stored by xmldef, by name; owned by the document.
    const std::map<QString, std::unique_ptr<XMLElement>> &definitions() const { return m_definitions; }

protected:
    // Loads an included file into the document as XMLDocument::loadFile
    // does; `readable` tells whether the file could be opened at all. A
    // document that includes from elsewhere than the file system overrides
    // it.
    virtual bool loadIncludeFile(const QString &path, bool *readable);
    // Expands every attribute value that holds '$' and changes by it.
    void expandAttributes(XMLElement *element, const MacroMap &variables);
    // A copy through the element factory: attributes expanded with the map,
    // child elements copied the same way; other nodes are left out.
    std::unique_ptr<XMLElement> copyExpanded(const XMLElement *element, const MacroMap &map);

private:
    class Walk;
    friend class Walk;

    // Counts produced output; false once the budget is passed (reported the
    // first time).
    bool charge(qint64 nodes, qint64 bytes, qint64 inclusions = 0);
    bool chargeTree(const XMLNode *root);
    // Reports an include that fails, noting the first of a load.
    void includeFailed(const QString &diagnostic);
    // Whether the load's preprocessing succeeded as a whole.
    bool preprocessed() const;
    // One evaluator for every expression of the document: making one builds
    // its lexer, which costs far more than an evaluation.
    ExpressionEvaluator &evaluator();

    MacroTable &m_macros;
    std::map<QString, std::unique_ptr<XMLElement>> m_definitions;
    int m_insertionDepth = 0;
    int m_walkDepth = 0;
    PreprocessorBudget m_budget;
    QString m_includeFailure;
    std::unique_ptr<ExpressionEvaluator> m_evaluator;
};
