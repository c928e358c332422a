#include "support/domreader.h"

#include "support/hexception.h"
#include "support/inputfile.h"

#include <QFile>

#include <QFileInfo>
#include <QXmlStreamReader>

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

// Whether the reader takes the target where it checks targets (inside an
// element): at the very start it takes any, and a document holding one it
// refuses elsewhere would not read back once written.
bool isAcceptedInstructionTarget(QStringView target)
{
    QXmlStreamReader probe(QStringLiteral("<a><?") + target + QStringLiteral(" ?></a>"));
    while (!probe.atEnd())
        probe.readNext();
    return !probe.hasError();
}

// Counts open elements and stops the reader at the first one past the limit.
class NestingGuard
{
public:
    // False (the reader's error raised) when the element just started is too deep.
    bool enter(QXmlStreamReader &reader)
    {
        if (m_depth >= maximumXmlDepth) {
            reader.raiseError(xmlNestingMessage());
            return false;
        }
        ++m_depth;
        return true;
    }
    void leave() { --m_depth; }

private:
    int m_depth = 0;
};

void reportError(const QXmlStreamReader &reader, QString *errorMessage, int *errorLine, int *errorColumn)
{
    if (errorMessage)
        *errorMessage = reader.errorString();
    if (errorLine)
        *errorLine = int(reader.lineNumber());
    if (errorColumn)
        *errorColumn = int(reader.columnNumber());
}

bool readDom(QXmlStreamReader &reader, QDomDocument &document, QString *errorMessage, int *errorLine,
             int *errorColumn)
{
    reader.setNamespaceProcessing(false);
    // A default-constructed document is null: nothing could be created in it.
    QDomDocument built{QDomDocumentType()};
    QDomNode current = built;
    NestingGuard nesting;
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
            if (!nesting.enter(reader))
                break;
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            current = current.appendChild(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            nesting.leave();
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
            // Qt's stream reader takes any target at the start: one it
            // refuses elsewhere (no XML name, the reserved "xml...") would be
            // written out as a document it does not read back.
            if (!isAcceptedInstructionTarget(reader.processingInstructionTarget())) {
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
        reportError(reader, errorMessage, errorLine, errorColumn);
        return false;
    }
    document = built;
    return true;
}

bool checkNesting(QXmlStreamReader &reader, QString *errorMessage, int *errorLine, int *errorColumn)
{
    reader.setNamespaceProcessing(false);
    NestingGuard nesting;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && !nesting.enter(reader))
            break;
        if (token == QXmlStreamReader::EndElement)
            nesting.leave();
    }
    // Only the nesting is judged here; any other fault is the parser's to report.
    if (reader.error() != QXmlStreamReader::CustomError)
        return true;
    reportError(reader, errorMessage, errorLine, errorColumn);
    return false;
}

template <typename Input>
bool setBoundedContent(QDomDocument &document, const Input &input, QString *errorMessage, int *errorLine,
                       int *errorColumn)
{
    if (!checkXmlNesting(input, errorMessage, errorLine, errorColumn))
        return false;
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(input, false, &message, &line, &column)) {
        if (errorMessage)
            *errorMessage = message;
        if (errorLine)
            *errorLine = line;
        if (errorColumn)
            *errorColumn = column;
        return false;
    }
    document = parsed;
    return true;
}

} // namespace

QString xmlNestingMessage()
{
    return QStringLiteral("elements nested deeper than %1 levels").arg(maximumXmlDepth);
}

bool checkXmlNesting(const QString &text, QString *errorMessage, int *errorLine, int *errorColumn)
{
    QXmlStreamReader reader(text);
    return checkNesting(reader, errorMessage, errorLine, errorColumn);
}

bool checkXmlNesting(const QByteArray &bytes, QString *errorMessage, int *errorLine, int *errorColumn)
{
    QXmlStreamReader reader(bytes);
    return checkNesting(reader, errorMessage, errorLine, errorColumn);
}

bool setBoundedXmlContent(QDomDocument &document, const QByteArray &bytes, QString *errorMessage, int *errorLine,
                          int *errorColumn)
{
    return setBoundedContent(document, bytes, errorMessage, errorLine, errorColumn);
}

bool setBoundedXmlContent(QDomDocument &document, const QString &text, QString *errorMessage, int *errorLine,
                          int *errorColumn)
{
    return setBoundedContent(document, text, errorMessage, errorLine, errorColumn);
}

QString xmlReadErrorText(const QString &fileName, const QString &message, int line, int column)
{
    return QStringLiteral("%1: %2 line: %3 column: %4").arg(fileName, message).arg(line).arg(column);
}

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
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    const QString refused = readRegularFile(fileName, bytes);
    if (!refused.isEmpty())
        throw HException(cannotReadMessage(fileName, refused));
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!readDomDocument(parsed, bytes, &message, &line, &column))
        throw HException(xmlReadErrorText(fileName, message, line, column));
    if (!documentType.isEmpty() && parsed.doctype().name() != documentType)
        throw HException(
            QStringLiteral("Cannot load %1.<p>The document is not of type %2.").arg(fileName, documentType));
    document = parsed;
}
