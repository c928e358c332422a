#pragma once

// A canonical text of a memory-map tree for comparing with dumps written by
// hand: one line per element, two blanks of indentation per level, the tag,
// then its attributes as name="value" (name, start, size and access first,
// the others in name order).

#include "support/xmldocument.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace svdtest {

inline QString elementLine(const XMLElement &element, int depth)
{
    QString line = QString(depth * 2, QLatin1Char(' ')) + QString::fromUtf8(element.nameBytes());
    const auto add = [&line](const QByteArray &name, const QByteArray &value) {
        line += QLatin1Char(' ') + QString::fromUtf8(name) + QStringLiteral("=\"") + QString::fromUtf8(value)
            + QLatin1Char('"');
    };
    static const char *const leading[] = {"name", "start", "size", "access"};
    for (const char *name : leading) {
        if (element.hasAttribute(name))
            add(QByteArray(name), QByteArray(element.attribute(name)));
    }
    for (const auto &[name, value] : element.attributes()) {
        if (name != "name" && name != "start" && name != "size" && name != "access")
            add(name, value);
    }
    return line;
}

// Without recursion: the trees of the hostile inputs may be large.
inline QStringList dumpLines(const XMLNode *root)
{
    QStringList lines;
    std::vector<std::pair<const XMLNode *, int>> pending;
    if (root)
        pending.push_back({root, 0});
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->isElement())
            continue;
        lines.append(elementLine(*static_cast<const XMLElement *>(node), depth));
        std::vector<const XMLNode *> children;
        for (const XMLNode *child = node->firstChild(); child; child = child->nextSibling())
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({*it, depth + 1});
    }
    return lines;
}

inline QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + path};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Compares line by line, so that a failure names the first line that differs.
inline bool sameLines(const QStringList &actual, const QStringList &expected, QString &difference)
{
    for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i) {
        const QString a = i < actual.size() ? actual[i] : QStringLiteral("<none>");
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("<none>");
        if (a != e) {
            difference = QStringLiteral("line %1\n  actual:   %2\n  expected: %3").arg(i + 1).arg(a, e);
            return false;
        }
    }
    return true;
}

} // namespace svdtest
