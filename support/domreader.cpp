#include "support/domreader.h"

#include "support/hexception.h"

#include <QFile>

#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The document type as Qt's own parser builds it, so that the internal
// subset stays: the declaration is parsed once more before a dummy element,
// which is removed again. Nodes built before it (comments, processing
// instructions) move over.
QDomDocument documentWithType(const QXmlStreamReader &reader, const QDomDocument &prolog)
{
    QDomDocument typed;
    if (!typed.setContent(reader.text().toString() + QStringLiteral("<r/>"))) {
        typed = QDomDocument(QDomImplementation().createDocumentType(
            reader.dtdName().toString(), reader.dtdPublicId().toString(), reader.dtdSystemId().toString()));
    }
    typed.removeChild(typed.documentElement());
    for (QDomNode node = prolog.firstChild(); !node.isNull(); node = node.nextSibling())
        typed.appendChild(typed.importNode(node, true));
    return typed;
}

QString declarationData(const QXmlStreamReader &reader)
{
    QString data = QStringLiteral("version=\"%1\"").arg(reader.documentVersion());
    if (!reader.documentEncoding().isEmpty())
        data += QStringLiteral(" encoding=\"%1\"").arg(reader.documentEncoding());
    if (reader.isStandaloneDocument())
        data += QStringLiteral(" standalone=\"yes\"");
    return data;
}

// XML 1.0's Name production (fifth edition), over UTF-16 code units: a
// surrogate pair stands for a character of #x10000-#xEFFFF, which the
// production allows.
bool isNameStartChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':'
           || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
           || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
           || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
           || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool isNameChar(char16_t c)
{
    return isNameStartChar(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isXmlName(QStringView name)
{
    if (name.isEmpty() || !isNameStartChar(name.front().unicode()))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](QChar c) { return isNameChar(c.unicode()); });
}

} // namespace

namespace {

bool readDom(QXmlStreamReader &reader, QDomDocument &document, QString *errorMessage, int *errorLine,
             int *errorColumn)
{
    reader.setNamespaceProcessing(false);
    // A default-constructed document is null: nothing could be created in it.
    QDomDocument built{QDomDocumentType()};
    QDomNode current = built;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty())
                built.appendChild(built.createProcessingInstruction(QStringLiteral("xml"), declarationData(reader)));
            break;
        case QXmlStreamReader::DTD:
            // Qt's stream reader lets a declaration stand inside the content;
            // XML allows it only before the document element.
            if (current != built || !built.documentElement().isNull()) {
                reader.raiseError(QStringLiteral("Unexpected document type declaration"));
                break;
            }
            built = documentWithType(reader, built);
            current = built;
            break;
        case QXmlStreamReader::StartElement: {
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            current = current.appendChild(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current.parentNode();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                current.appendChild(built.createCDATASection(reader.text().toString()));
            else if (current != built) // white space around the root element is not content
                current.appendChild(built.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            current.appendChild(built.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            // Qt's stream reader takes any target at the start; one that is no
            // XML name, or one beginning with the reserved "xml" (which it
            // refuses elsewhere), would be written out as a document it does
            // not read back.
            if (!isXmlName(reader.processingInstructionTarget())
                || reader.processingInstructionTarget().startsWith(QLatin1String("xml"), Qt::CaseInsensitive)) {
                reader.raiseError(QStringLiteral("Invalid processing instruction target"));
                break;
            }
            current.appendChild(built.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                                  reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            current.appendChild(built.createEntityReference(reader.name().toString()));
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (errorMessage)
            *errorMessage = reader.errorString();
        if (errorLine)
            *errorLine = int(reader.lineNumber());
        if (errorColumn)
            *errorColumn = int(reader.columnNumber());
        return false;
    }
    document = built;
    return true;
}

} // namespace

bool readDomDocument(QDomDocument &document, const QString &text, QString *errorMessage, int *errorLine,
                     int *errorColumn)
{
    QXmlStreamReader reader(text);
    return readDom(reader, document, errorMessage, errorLine, errorColumn);
}

bool readDomDocument(QDomDocument &document, const QByteArray &bytes, QString *errorMessage, int *errorLine,
                     int *errorColumn)
{
    QXmlStreamReader reader(bytes);
    return readDom(reader, document, errorMessage, errorLine, errorColumn);
}

void readXmlDocument(QDomDocument &document, const QString &fileName, const QString &documentType)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw HException(QStringLiteral("Cannot open %1 for reading").arg(fileName));
    const QByteArray bytes = file.readAll();
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed)
        throw HException(QStringLiteral("Cannot open %1 for reading").arg(fileName));
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!readDomDocument(parsed, bytes, &message, &line, &column))
        throw HException(QStringLiteral("%1: %2 line: %3 column: %4").arg(fileName, message).arg(line).arg(column));
    if (!documentType.isEmpty() && parsed.doctype().name() != documentType)
        throw HException(
            QStringLiteral("Cannot load %1.<p>The document is not of type %2.").arg(fileName, documentType));
    document = parsed;
}
