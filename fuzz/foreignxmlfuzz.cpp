#include "fuzz/foreignxmlfuzz.h"

#include "converter/foreignxmldocument.h"
#include "converter/foreignxmldump.h"
#include "converter/foreignxmltree.h"
#include "support/hexception.h"

#include <QDomDocument>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void differ(const char *what)
{
    std::fprintf(stderr, "quick reader and DOM differ: %s\n", what);
    std::abort();
}

void lookUp(const ForeignXmlDocument &document)
{
    const ForeignXmlElement root = document.documentElement();
    for (const ForeignXmlElement &element : document.elementsByTagName(root.tagName())) {
        (void)element.attribute(u"name");
        (void)element.firstChild().nodeValue();
        for (ForeignXmlElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            (void)child.elementsByTagName(child.tagName()).size();
    }
}

} // namespace

int fuzzForeignXml(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::unique_ptr<ForeignXmlTree> fast = parseEverydayXml(bytes);
    if (fast) {
        QDomDocument document;
        if (!document.setContent(bytes, false))
            differ("the DOM refuses what the quick reader took");
        if (dumpForeignXmlTree(*fast) != dumpForeignXmlTree(*foreignXmlTreeFromDom(document)))
            differ("different trees");
    }
    try {
        lookUp(ForeignXmlDocument::parse(bytes, QStringLiteral("fuzz.xml")));
    } catch (const HException &) {
    }
    return 0;
}
