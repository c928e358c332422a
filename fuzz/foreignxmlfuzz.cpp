/*
 * Compares two readers through the text dumps of their trees, then reads the quick reader's result
 * against itself with some elements collapsed. These comparisons run only when the quick reader
 * accepts the text; the look-ups through ForeignXmlDocument run either way, and there an
 * HException is a normal end.
 */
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

// The name of the root's first child element; empty when it has none.
QByteArrayView firstChildName(const ForeignXmlTree &tree)
{
    // Nodes lie in document order, and end is the index just past a node's subtree, so jumping to
    // it goes from sibling to sibling. With a root at 1 ending at 6 and children at 2 (end 4) and
    // 4 (end 6), the inner loop visits 2 and 4. Node 0 encloses the whole tree.
    for (quint32 root = 1; root < tree.nodes[0].end; root = tree.nodes[root].end) {
        if (tree.nodes[root].kind != ForeignXmlTree::Element)
            continue;
        for (quint32 i = root + 1; i < tree.nodes[root].end; i = tree.nodes[i].end) {
            if (tree.nodes[i].kind == ForeignXmlTree::Element)
                return tree.name(tree.nodes[i].name);
        }
    }
    return {};
}

// Read again with the elements of one name collapsed, each summarised as its
// content's dump: the dump must come out the same.
void compareCollapsed(const QByteArray &bytes, const ForeignXmlTree &whole)
{
    const QByteArray name = firstChildName(whole).toByteArray();
    // A root without child elements offers nothing to collapse.
    if (name.isEmpty())
        return;
    const ForeignXmlTreeCollapse collapse{
        name, [](const ForeignXmlTree &tree, quint32 element) { return dumpForeignXmlTree(tree, element).toUtf8(); }};
    const std::unique_ptr<ForeignXmlTree> collapsed = parseEverydayXml(bytes, &collapse);
    if (!collapsed)
        differ("the collapsing read refuses what the whole read took");
    // Holds only if the dump puts a collapsed element's summary where its content would have been
    // written.
    if (dumpForeignXmlTree(*collapsed) != dumpForeignXmlTree(whole))
        differ("collapsed and whole trees");
}

} // namespace

int fuzzForeignXml(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::unique_ptr<ForeignXmlTree> fast = parseEverydayXml(bytes);
    if (fast) {
        QDomDocument document;
        // false turns namespace processing off, so a prefixed name stays one plain tag name.
        if (!document.setContent(bytes, false))
            differ("the DOM refuses what the quick reader took");
        if (dumpForeignXmlTree(*fast) != dumpForeignXmlTree(*foreignXmlTreeFromDom(document)))
            differ("different trees");
        compareCollapsed(bytes, *fast);
    }
    try {
        lookUp(ForeignXmlDocument::parse(bytes, QStringLiteral("fuzz.xml")));
    } catch (const HException &) {
    }
    return 0;
}
