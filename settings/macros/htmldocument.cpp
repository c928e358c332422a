#include "settings/macros/htmldocument.h"

#include "settings/macros/macrotable.h"
#include "settings/macros/xmlpp.h"
#include "support/atomicfile.h"
#include "support/domwriter.h"
#include "support/hexception.h"
#include "support/inputfile.h"

#include <QDomDocumentType>
#include <QFile>
#include <QFileInfo>

namespace {

const char *const html401StrictType =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n";

QString outputVariable(int kind)
{
    switch (kind) {
    case HtmlOutputPrint:
        return QStringLiteral("print");
    case HtmlOutputHtml:
        return QStringLiteral("html");
    default:
        return QString();
    }
}

} // namespace

QDomDocument loadXmlText(const QString &text, int kind, const QString &fileName)
{
    MacroTable macros;
    XmlPP preprocessor(macros);
    const QString output = outputVariable(kind);
    if (!output.isEmpty())
        preprocessor.setVariable(QStringLiteral("output"), output);
    QString message;
    int line = 0, column = 0;
    if (!XmlPP::setContent(preprocessor.document(), text, &message, &line, &column, true)) {
        if (message.isEmpty())
            message = QStringLiteral("No error");
        const QString position = QStringLiteral(" line: %1 column: %2").arg(line).arg(column);
        if (fileName.isEmpty())
            throw HException(QStringLiteral("Cannot load xml string: ") + message + position);
        throw HException(QStringLiteral("Cannot load xml file: ") + fileName + QStringLiteral(" - ") + message
                         + position);
    }
    MacroMap variables = preprocessor.variables();
    preprocessor.processConditionals(preprocessor.document(), fileName, variables, false);
    return preprocessor.document();
}

QDomDocument loadXmlFile(const QString &path, int kind)
{
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    const QString refused = readRegularFile(path, bytes);
    if (!refused.isEmpty())
        throw HException(QStringLiteral("cannot open xml file ") + path
                         + (QFileInfo::exists(path) ? QStringLiteral(": ") + refused : QString()));
    return loadXmlText(QString::fromUtf8(bytes), kind, path);
}

QString htmlText(const QDomDocument &document, int indent)
{
    return domText(document, indent, DomCharacters::HtmlReferences);
}

void writeHtmlFile(const QString &path, const QDomDocument &document, int indent)
{
    QByteArray bytes;
    const QDomDocumentType type = document.doctype();
    if (type.isNull() || type.name().isEmpty())
        bytes = html401StrictType;
    // ASCII but for names outside it, which have no other spelling.
    bytes += htmlText(document, indent).toUtf8();
    if (!writeFileAtomically(path, bytes))
        throw HException(QStringLiteral("cannot open ") + path);
}

bool findDomElement(const QDomNode &first, const QString &tagName, const QString &attributeName,
                    const QString &attributeValue, QDomNode &found)
{
    // Document order without recursion; the walk never climbs above the
    // parent of `first`.
    const QDomNode top = first.parentNode();
    QDomNode node = first;
    while (!node.isNull()) {
        if (node.isElement() && node.nodeName() == tagName
            && (attributeValue.isEmpty() || node.toElement().attribute(attributeName) == attributeValue)) {
            found = node;
            return true;
        }
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull()) {
            node = node.parentNode();
            if (node == top)
                return false;
        }
        if (!node.isNull())
            node = node.nextSibling();
    }
    return false;
}
