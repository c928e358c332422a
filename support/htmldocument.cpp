/*
 * Reads a page through readXmlDocument and looks up its title in the resulting tree.
 */
#include "support/htmldocument.h"

#include "support/domreader.h"
#include "support/hexception.h"

#include <QDomDocument>

bool loadHtmlDocument(QDomDocument &document, const QString &path)
{
    // Only an HException becomes false; exceptions of other types reach the caller.
    try {
        readXmlDocument(document, path, QString());
    } catch (const HException &) {
        return false;
    }
    return true;
}

QString htmlPageTitle(const QDomDocument &document)
{
    const QDomNodeList titles = document.elementsByTagName(QStringLiteral("title"));
    return titles.isEmpty() ? QString() : titles.at(0).toElement().text().simplified();
}
