#pragma once

// Outlines of built-in core register groups for comparing with rows
// written by hand.

#include "project/memorymap.h"
#include "svd/cortexmsvdfile.h"
#include "support/xmldocument.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace coretest {

// A document with the root of a device file, no groups and room for the
// interrupt names; null when it cannot be made.
inline std::unique_ptr<CortexMSVDFile> emptyDevice(MacroTable &macros)
{
    auto file = std::make_unique<CortexMSVDFile>(macros);
    XMLDocument source(true);
    if (!source.parse("<device><name>D</name></device>") || !file->loadDocument(source, 0))
        return nullptr;
    file->allocateInterruptNames(496);
    return file;
}

// "NAME start size access" for a register, "  NAME start size" for a
// field; absent attributes read "-".
inline QStringList outline(const XMLElement *group)
{
    QStringList lines;
    const auto text = [](const XMLElement *e, const char *name) {
        return e->hasAttribute(name) ? QString::fromUtf8(e->attribute(name)) : QStringLiteral("-");
    };
    for (const XMLNode *r = group->firstChild(); r; r = r->nextSibling()) {
        const auto *reg = static_cast<const XMLElement *>(r);
        lines.append(text(reg, "name") + ' ' + text(reg, "start") + ' ' + text(reg, "size") + ' '
                     + text(reg, "access"));
        for (const XMLNode *f = reg->firstChild(); f; f = f->nextSibling()) {
            const auto *field = static_cast<const XMLElement *>(f);
            lines.append(QStringLiteral("  ") + text(field, "name") + ' ' + text(field, "start") + ' '
                         + text(field, "size"));
        }
    }
    return lines;
}

inline QStringList groupHeads(const MemoryMap &map)
{
    QStringList heads;
    for (const XMLNode *g = map.rootElement()->firstChild(); g; g = g->nextSibling()) {
        const auto *group = static_cast<const XMLElement *>(g);
        heads.append(QString::fromUtf8(group->attribute("name")) + ' ' + QString::fromUtf8(group->attribute("start"))
                     + (group->hasAttribute("size") ? QStringLiteral(" sized") : QString()));
    }
    return heads;
}

inline const XMLElement *lastGroup(const MemoryMap &map)
{
    return static_cast<const XMLElement *>(map.rootElement()->lastChild());
}

// The register lines of an outline, without their fields.
inline QStringList registerLines(const QStringList &outline)
{
    QStringList lines;
    for (const QString &line : outline) {
        if (!line.startsWith(QLatin1Char(' ')))
            lines.append(line);
    }
    return lines;
}

// The field lines of the register named so, in a group.
inline QStringList fieldLines(const QStringList &outline, const QString &registerName)
{
    QStringList lines;
    bool inside = false;
    for (const QString &line : outline) {
        if (!line.startsWith(QLatin1Char(' ')))
            inside = line.section(QLatin1Char(' '), 0, 0) == registerName;
        else if (inside)
            lines.append(line.trimmed());
    }
    return lines;
}

inline const XMLElement *childNamed(const XMLElement *parent, const QByteArray &name)
{
    for (const XMLNode *n = parent ? parent->firstChild() : nullptr; n; n = n->nextSibling()) {
        const auto *e = static_cast<const XMLElement *>(n);
        if (QByteArray(e->attribute("name")) == name)
            return e;
    }
    return nullptr;
}

} // namespace coretest
