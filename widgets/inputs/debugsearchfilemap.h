#pragma once

// Where the files named by debug information lie on this computer: one
// local file (or none found) per debug path, and root mappings that rewrite
// whole directory prefixes. Root mappings are learned from file mappings
// whose paths share a tail; only the file mappings are stored in the text
// form, so the roots are learned again whenever the map is read.

#include "support/path.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class DebugSearchFileMap
{
public:
    // A path split at "/" with empty parts kept: /a/b gives "", "a", "b";
    // an empty text gives nothing.
    static QStringList components(const QString &text);
    using RootMapping = QPair<QStringList, QStringList>;

    // Enters `to` as the file of `from` (replacing an earlier one); with
    // `deriveRoot`, learns the root mapping of the two paths' differing
    // prefixes unless that from-prefix is mapped already.
    void addMapping(const Path &from, const Path &to, bool deriveRoot);
    // The file mapping of `path`, else the first root mapping whose
    // from-prefix is the path's components.
    void removeMapping(const Path &path);
    bool lookup(const Path &path, Path &result) const;
    // The path rewritten by the root mapping sharing the most leading
    // components with it (the first among equals; a partial prefix counts,
    // so the caller checks that the result exists); null when none shares a
    // component.
    QString mapByRoots(const Path &path) const;
    void clear();

    // Source and target texts in turn, in key order; roots are not written.
    QStringList toStringList() const;
    // Clears, then adds each pair with root derivation; a last entry without
    // a partner is ignored.
    void fromStringList(const QStringList &list);

    const QMap<Path, Path> &fileMap() const { return m_fileMap; }
    const QList<RootMapping> &rootMappings() const { return m_rootMappings; }

private:
    void deriveRootMapping(const Path &from, const Path &to);

    QMap<Path, Path> m_fileMap;
    QList<RootMapping> m_rootMappings;
};
