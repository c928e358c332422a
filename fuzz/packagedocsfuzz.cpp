/*
 * Walks a parsed description's documentation into groups and pages for one fixed package record,
 * then inspects what was collected. Input that cannot be read as XML ends the run before any
 * check. A group is matched as a whole, while a page is only searched for script tags, whatever
 * their letter case.
 */
#include "fuzz/packagedocsfuzz.h"

#include "packages/model/packagedocumentation.h"
#include "support/domreader.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

int fuzzPackageDocs(const std::uint8_t *data, std::size_t size)
{
    QDomDocument document;
    if (!readDomDocument(document, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    static QTemporaryDir installation;
    PackageDocumentationSource info;
    info.name = QStringLiteral("Pack");
    info.installationDirectory = installation.path();
    info.installedFiles = {QStringLiteral("doc/a.htm"), QStringLiteral("b_package.xml"), QStringLiteral("../x")};
    info.runningVersion = Version(5, 3, 0);
    PackageDocumentationGroups groups;
    PackageDocumentationPages pages;
    QStringList devices;
    collectPackageDocumentation(document.documentElement().firstChild(), groups, QString(), pages, devices, info);
    // The anchors leave room for nothing but complete rows, so an unescaped quote or angle bracket
    // in an address or title spoils the match. An empty group passes.
    static const QRegularExpression rows(QStringLiteral(
        "^(<tr><td><p><a href=\"(file://|external-file:|https?:|mailto:|ftp:|dynamic://)[^\"<>]*\">[^<>\"]*</a></p></td></tr>)*$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &text : std::as_const(groups))
        if (!rows.match(text).hasMatch())
            std::abort();
    for (const auto &page : std::as_const(pages))
        if (page.second.contains(QLatin1String("<script"), Qt::CaseInsensitive))
            std::abort();
    return 0;
}
