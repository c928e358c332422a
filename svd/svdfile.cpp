/*
 * Fills a memory map from an SVD device file: the file is parsed into a source document, and a
 * reader bound to that source and to this map does the conversion. loadFile() and loadDocument()
 * make a new root first, while loadFileInto() and readDevice() write below what the caller hands
 * in. A source parsed here is private to the call, so the reader may take it apart as it goes; a
 * caller's document is not taken apart.
 */
#include "svd/svdfile.h"

#include "svd/svdreader.h"
#include "svd/svdtext.h"
#include "support/elementsearch.h"
#include "support/largeheappages.h"

SVDFile::SVDFile(MacroTable &macros) : MemoryMap(macros) {}

SVDFile::~SVDFile() = default;

void SVDFile::makeRoot()
{
    setRoot(createElement(QByteArrayLiteral("Processor")));
}

namespace {

// The reader takes the texts of elements without children only: the layout
// between elements, most of the text nodes of a file, is not kept.
bool loadSource(XMLDocument &source, const QString &path)
{
    source.setKeepLayoutText(false);
    const bool loaded = source.loadFile(path, SVDFile::maximumFileSize);
    adviseLargeHeapPages();
    return loaded;
}

} // namespace

bool SVDFile::readLoadedSource(XMLDocument &source, XMLElement *nameTarget, MemoryMapElement *parent, int flags,
                               const char *fieldPrefix)
{
    svd::SVDReader reader(*this, source, flags, fieldPrefix, true);
    return reader.readDevice(nameTarget, parent);
}

bool SVDFile::loadFile(const QString &path, int flags, const char *fieldPrefix)
{
    makeRoot();
    XMLDocument source(true);
    if (!loadSource(source, path)) {
        // The source is a local, so its error has to be taken over before it goes out of scope;
        // otherwise the reason for the failure is lost with it.
        takeErrorOf(source);
        return false;
    }
    return readLoadedSource(source, rootElement(), rootElement(), flags, fieldPrefix);
}

bool SVDFile::loadDocument(XMLDocument &source, int flags, const char *fieldPrefix)
{
    makeRoot();
    return readDevice(source, rootElement(), rootElement(), flags, fieldPrefix);
}

bool SVDFile::loadFileInto(const QString &path, XMLElement *nameTarget, MemoryMapElement *parent, int flags,
                           const char *fieldPrefix)
{
    XMLDocument source(true);
    if (!loadSource(source, path)) {
        takeErrorOf(source);
        return false;
    }
    return readLoadedSource(source, nameTarget, parent, flags, fieldPrefix);
}

bool SVDFile::readDevice(XMLDocument &source, XMLElement *nameTarget, MemoryMapElement *parent, int flags,
                         const char *fieldPrefix)
{
    svd::SVDReader reader(*this, source, flags, fieldPrefix);
    return reader.readDevice(nameTarget, parent);
}

void SVDFile::removePeripherals(const QStringList &names)
{
    MemoryMapElement *root = rootElement();
    if (!root)
        return;
    for (XMLNode *child = root->firstChild(); child;) {
        // Taken before the child is tested, because removing the child ends its life and its
        // sibling link with it.
        XMLNode *next = child->nextSibling();
        if (child->isElement()) {
            const char *name = static_cast<XMLElement *>(child)->attribute("name");
            if (name && names.contains(QString::fromUtf8(name)))
                root->removeChild(child); // the handed-back owner deletes it
        }
        child = next;
    }
}

void SVDFile::formatDescription(QString &text)
{
    // Matches the two characters backslash and n as they stand in the text; a real line feed is
    // left alone.
    text.replace(QLatin1String("\\n"), QLatin1String("<br/>"));
}

void SVDFile::readCpu(XMLElement *) {}

int SVDFile::interruptNameCapacity() const
{
    // With capacity 0 the reader's check of the number against the capacity rejects each one, so
    // setInterruptName() is not reached.
    return 0;
}

void SVDFile::setInterruptName(int, const QString &) {}

QString SVDFile::childText(const XMLElement *element, const char *name, bool normalizeHex)
{
    QByteArray text = svd::childBytes(element, name);
    if (normalizeHex)
        text = svd::normalizedHex(text);
    return QString::fromUtf8(text);
}

QString SVDFile::inheritedChildText(const XMLElement *element, const XMLElement *source, const char *name)
{
    return QString::fromUtf8(svd::inheritedBytes(element, source, name));
}

XMLElement *SVDFile::findElementText(XMLNode *node, const char *name, QString &text)
{
    XMLElement *found = findXmlElement(node, name);
    if (found)
        text = QString::fromUtf8(xmlElementBytes(found));
    return found;
}

QStringList SVDFile::parseDimIndex(const QString &text)
{
    QStringList list;
    const QStringList range = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // "3-6" gives 3, 4, 5, 6. Empty parts are dropped, so "5-" is a single part and goes on to the
    // comma list.
    if (range.size() == 2) {
        quint32 first = 0, last = 0;
        // Bounds that are no decimal numbers read as 0.
        svd::parseDecimal(range[0].toLatin1(), first);
        svd::parseDecimal(range[1].toLatin1(), last);
        // The counter is wider than the bounds: "4294967290-4294967295" ends after six entries,
        // where a 32-bit counter would wrap to 0 and run on to the list limit.
        for (quint64 n = first; n <= last && list.size() < maximumListEntries; ++n)
            list.append(QString::number(n));
        return list;
    }
    list = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (list.size() > maximumListEntries)
        list.resize(maximumListEntries);
    return list;
}
