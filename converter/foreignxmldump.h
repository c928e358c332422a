#pragma once

#include "converter/foreignxmltree.h"

#include <QString>
#include <QStringList>

// The tree written out with everything the importers can see: element
// names, attributes in name order, texts, CDATA and other nodes; for an
// element read without its content, its summary in the content's place. Two
// trees that the importers cannot tell apart give the same text; the tests
// and the fuzz target compare the quick reader's tree with the DOM's through
// it.
inline QString dumpForeignXmlTree(const ForeignXmlTree &tree, quint32 index = 0)
{
    QString out;
    for (quint32 i = index + 1; i < tree.nodes[index].end; i = tree.nodes[i].end) {
        const ForeignXmlTree::Node &node = tree.nodes[i];
        switch (node.kind) {
        case ForeignXmlTree::Element: {
            out += QLatin1Char('<') + QString::fromUtf8(tree.name(node.name));
            QStringList attributes;
            for (quint32 a = 0; a < node.count; ++a) {
                const ForeignXmlTree::Attribute &attribute = tree.attributes[node.first + a];
                attributes.append(QString::fromUtf8(tree.name(attribute.name)) + QStringLiteral("=[")
                                  + QString::fromUtf8(tree.bytes(attribute.value)) + QLatin1Char(']'));
            }
            attributes.sort();
            for (const QString &attribute : attributes)
                out += QLatin1Char(' ') + attribute;
            const QByteArray *summary = tree.collapsedSummary(i);
            out += QLatin1Char('>') + (summary ? QString::fromUtf8(*summary) : dumpForeignXmlTree(tree, i))
                   + QStringLiteral("</>");
            break;
        }
        case ForeignXmlTree::Text:
            out += QStringLiteral("T[") + QString::fromUtf8(tree.bytes(node.text())) + QLatin1Char(']');
            break;
        case ForeignXmlTree::CData:
            out += QStringLiteral("CD[") + QString::fromUtf8(tree.bytes(node.text())) + QLatin1Char(']');
            break;
        default:
            out += QStringLiteral("O");
            break;
        }
    }
    return out;
}
