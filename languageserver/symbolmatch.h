#pragma once

// The matching behind the symbol windows: the words a search is made of,
// the markers that rank the symbols of a server's answer in place, the walk
// that turns a marked answer into the rows a tree shows, and the rows of a
// references answer. Headless, so that the widgets only turn rows into
// items and the rules are tested without a display.

#include "languageserver/position.h"
#include "support/path.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace JSON {
class Value;
}

namespace LanguageServer {

// A search text split at spaces (empty parts dropped; tabs and other white
// space stay inside words): the first word is the query, the rest the
// filter words. Two searches are the same when their words are, whatever
// the spacing, so that retyping with other spaces sends nothing new.
class SymbolQuery
{
public:
    SymbolQuery() = default;
    explicit SymbolQuery(const QString &text);

    const QString &query() const { return m_query; }
    const QStringList &filterWords() const { return m_filterWords; }
    bool isEmpty() const { return m_query.isEmpty(); }

    friend bool operator==(const SymbolQuery &, const SymbolQuery &) = default;

private:
    QString m_query;
    QStringList m_filterWords;
};

// At most this many symbols of one document answer are marked.
constexpr int documentSymbolBudget = 100;
// "children" deeper than this are neither marked nor listed: a hostile
// answer cannot exhaust the stack.
constexpr int maximumSymbolDepth = 256;

// Each marker writes the member "match" into every symbol object it visits:
// 2 (the name starts with the query), 1 (it contains it, or, in the
// workspace, passes the filter words) or 0 (not listed). Writing the 0 too
// means that a "match" member the server sent itself never lists a symbol.
// A symbol without a "name" has an empty name, which never matches.
//
// Document scope: each top-level symbol in answer order, children before
// their parent, a symbol's mark the highest of its own and its children's,
// with one budget of documentSymbolBudget marks shared by the whole answer.
void markDocumentSymbols(JSON::Value &result, const SymbolQuery &query);
// Workspace scope: the server filtered by the query already; a symbol is
// marked 1 when every filter word occurs in its name, unless one of its
// children matched (then it is left unmarked).
void markWorkspaceSymbols(JSON::Value &result, const SymbolQuery &query);

// One row of the symbol tree.
struct SymbolRow
{
    // The index of the parent row in the list; -1 for a top-level row.
    int parent = -1;
    // A kind group row ("Functions", ..., "Other"): only `name` and `kind`
    // (the kind of its first symbol, for its icon) are set.
    bool group = false;
    int kind = 0;
    // Document symbol: its "name"; workspace symbol: "containerName::name"
    // or "name"; group row: the group name.
    QString name;
    // Workspace symbols only: the URI of "location".
    QString uri;
    Range range;
    // The document symbol's "selectionRange", else a copy of `range`.
    Range selectionRange;
    QString detail;
    // A document symbol (the answer has no "location" for it).
    bool documentSymbol = false;
    bool expanded = false;
};

// The rows of a marked answer, in tree order (each parent before its
// children, so that items made in list order form the tree): in the
// document scope the symbols marked 2, then those marked 1; in the
// workspace scope those marked 1. Flat, or under one group row per kind
// group ("Other" for kinds without one), groups in the order they first
// appear and shared by both passes. Nothing is sorted. A document symbol's
// children of its own mark follow it; a result that is no array has no
// rows. Built from the JSON values, which live only as long as the answer.
QList<SymbolRow> symbolRows(const JSON::Value &result, bool documentScope, bool grouped);
// The dotted path of a row: its parent's path, ".", its name.
QString symbolRowPath(const QList<SymbolRow> &rows, int index);
// The first row (in tree order) whose path is `path`; -1 for none or an
// empty path. The tree makes it current again after a refresh.
int findSymbolRowPath(const QList<SymbolRow> &rows, const QString &path);

// One reference of a references answer.
struct ReferenceRow
{
    Path path;
    int line = 0;
    int column = 0;
    int length = 0;

    friend bool operator==(const ReferenceRow &, const ReferenceRow &) = default;
};

// The Locations of a references answer in order: the path of "uri" (empty
// when absent), the start of "range" (all zero when absent) and the length
// to its end. A range over more than one line is skipped.
QList<ReferenceRow> referenceRows(const JSON::Value &result);

} // namespace LanguageServer
