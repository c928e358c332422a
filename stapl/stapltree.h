#pragma once

// The syntax tree of a compiled script. The tree is the program: the
// interpreter walks it directly, and declaration nodes are also the storage
// of their variables. Every node is owned by one process-wide registry and
// released when the registry is cleared after a run; nodes are never deleted
// one by one, so a node may be shared freely between trees and contexts.

#include "support/hexception.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class STAPLTree;

// The result of every evaluation: a scalar (Boolean and integer scalars are
// not told apart) or an array of 32-bit elements.
struct STAPLValue
{
    enum Type { Scalar = 0, IntegerArray = 1, BooleanArray = 2 };

    int type = Scalar;
    qint32 scalar = 0;
    QList<qint32> elements;
};

// The names a procedure or data block sees, each mapped to the node that
// declares it. Names are upper case.
struct STAPLContext
{
    QHash<QString, STAPLTree *> variables;
    QHash<QString, STAPLTree *> procedures;
    QHash<QString, STAPLTree *> labels;
    QHash<QString, STAPLTree *> dataBlocks;
};

class STAPLTree
{
public:
    explicit STAPLTree(int kind);
    STAPLTree(int kind, const QString &name);
    STAPLTree(int kind, qint32 integer);
    STAPLTree(int kind, const STAPLValue &literal);
    STAPLTree(int kind, const QList<STAPLTree *> &children);
    STAPLTree(int kind, const QString &name, const QList<STAPLTree *> &children);
    virtual ~STAPLTree();

    STAPLTree(const STAPLTree &) = delete;
    STAPLTree &operator=(const STAPLTree &) = delete;

    STAPLTree *child(int index) const { return index < children.size() ? children.at(index) : nullptr; }

    int kind = 0;
    qint32 integer = 0;
    QString name;
    QList<STAPLTree *> children;
    STAPLValue value;
};

class STAPLDataBlock : public STAPLTree
{
public:
    explicit STAPLDataBlock(const QString &name);
    STAPLContext context;
};

class STAPLProcedure : public STAPLTree
{
public:
    STAPLProcedure(const QString &name, STAPLTree *uses, STAPLTree *body);
    STAPLContext context;
};

// A run-time error: the node at which it arose (null for errors of the JTAG
// binding) and the message the runner reports.
class STAPLException : public HException
{
public:
    STAPLException(const STAPLTree *node, const QString &message) : HException(message), node(node), message(message)
    {
    }

    const STAPLTree *node = nullptr;
    QString message;
};

// Thrown by GOTO and caught by the enclosing statement sequences; it never
// leaves a procedure (an unknown label becomes a STAPLException there).
class STAPLTransfer : public HException
{
public:
    explicit STAPLTransfer(const QString &label) : HException(QStringLiteral("GOTO ") + label), label(label) {}

    QString label;
};

// The owner of every node of the process. Clearing deletes all nodes.
class STAPLNodeRegistry
{
public:
    static STAPLNodeRegistry &instance();

    void add(STAPLTree *node);
    void clear();
    std::size_t size() const { return m_nodes.size(); }

private:
    std::vector<std::unique_ptr<STAPLTree>> m_nodes;
};
