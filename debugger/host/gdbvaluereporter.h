#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class GDBHostDebugger;
class GDBMIResult;
class VariableListBuilder;

// Reports one gdb variable object (an answer of "-var-create" or one of
// its children) into the variable views' builder: a value as one row, a
// structure, an array or a pretty printer's container as a group of its
// children, asked of gdb as they are walked. Made for one report; the
// variable object itself is the caller's to delete.
class GDBValueReporter
{
public:
    // How deep values are walked (a self-referencing pretty printer never ends).
    static constexpr int maximumDepth = 16;

    GDBValueReporter(GDBHostDebugger &gdb, VariableListBuilder *builder);

    // Reports a node of a variable object's tree: a leaf through
    // reportValue, a structure, array or pretty printer's container as a
    // group of its children.
    void reportVariableObject(const QString &name, const QString &expression, const GDBMIResult &node,
                              int depth = 0);

private:
    void reportStructure(const QString &name, const QString &expression, const GDBMIResult &node, int depth);
    void reportArray(const QString &name, const QString &expression, const GDBMIResult &node, int depth);
    void reportChildren(const QString &name, const QString &expression, const GDBMIResult &node,
                        const QList<GDBMIResult *> &children, bool map, int depth);
    void reportPrettyChildren(const QString &name, const QString &expression, const GDBMIResult &node, int depth);
    void reportValue(const QString &name, const QString &expression, const QString &type, const QString &valueText);
    // The kind and size of a value of the type; false when it is none of
    // the kinds a row shows.
    bool classifyType(const QString &type, qint32 &kind, qint32 &size);

    GDBHostDebugger &m_gdb;
    VariableListBuilder *m_builder;
};
