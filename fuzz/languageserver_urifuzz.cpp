#include "fuzz/languageserver_urifuzz.h"

#include "languageserver/protocolnames.h"

#include <QString>

#include <cstdlib>

int fuzzLanguageServerUri(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Path path = LanguageServer::uriToPath(text);
    // As a URI, and as a file name below a folder: each written URI goes
    // back to its path.
    // (A NUL ends a decoded path, and no file name holds one.)
    for (const Path &candidate : {path, Path(QStringLiteral("/tmp/") + QString(text).replace(QLatin1Char('/'), QLatin1Char('_')))}) {
        if (candidate.isEmpty() || candidate.toString().contains(QChar(0)))
            continue;
        const QString uri = LanguageServer::pathToUri(candidate);
        if (!uri.startsWith(QLatin1String("file://")))
            std::abort();
        const Path back = LanguageServer::uriToPath(uri);
        if (back.toString() != Path(candidate.absoluteFilePath()).toString() || LanguageServer::pathToUri(back) != uri)
            std::abort();
    }
    return 0;
}
