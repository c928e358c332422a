/*
 * Parses the input as JSON once, then marks that one value for three searches, as document symbols
 * and as workspace symbols, and checks the rows each marking yields. The references are read last,
 * from the same value. A broken rule aborts, while an HException is an accepted end.
 */
#include "fuzz/symbolanswersfuzz.h"

#include "languageserver/symbolmatch.h"
#include "support/hexception.h"
#include "support/json.h"

#include <QString>
#include <QStringList>

#include <cstdlib>

namespace {

// The rows' invariants: parents come before their children, and a row's
// path finds a row with the same path.
void checkRows(const QList<LanguageServer::SymbolRow> &rows)
{
    for (int index = 0; index < rows.size(); ++index) {
        // This also rules out a row being its own parent, and it forces row 0 to have a negative
        // parent.
        if (rows.at(index).parent >= index)
            std::abort();
        const QString path = LanguageServer::symbolRowPath(rows, index);
        const int found = LanguageServer::findSymbolRowPath(rows, path);
        // Paths are compared instead of indexes, since rows with equal paths may be found in place
        // of one another. Empty paths are not looked up.
        if (!path.isEmpty() && (found < 0 || LanguageServer::symbolRowPath(rows, found) != path))
            std::abort();
    }
}

} // namespace

int fuzzSymbolAnswers(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        JSON::Value result(text);
        const QStringList searches{QStringLiteral("get"), QStringLiteral("a b"), QStringLiteral("  s  ")};
        for (const QString &search : searches) {
            const LanguageServer::SymbolQuery query(search);
            LanguageServer::markDocumentSymbols(result, query);
            checkRows(LanguageServer::symbolRows(result, true, false));
            checkRows(LanguageServer::symbolRows(result, true, true));
            LanguageServer::markWorkspaceSymbols(result, query);
            checkRows(LanguageServer::symbolRows(result, false, false));
            checkRows(LanguageServer::symbolRows(result, false, true));
        }
        // A length of zero is accepted.
        for (const LanguageServer::ReferenceRow &row : LanguageServer::referenceRows(result))
            if (row.length < 0)
                std::abort();
    } catch (const HException &) {
        // Not JSON (or nested too deep): the server's reader refuses it too.
    }
    return 0;
}
