#include "stapl/stapltree.h"

#include "stapl/stapltokens.h"

STAPLTree::STAPLTree(int kind)
    : kind(kind)
{
    if (kind == STAPLToken::BitVector)
        value.type = STAPLValue::BooleanArray;
    else if (kind == STAPLToken::EmptyIntegerArray)
        value.type = STAPLValue::IntegerArray;
    STAPLNodeRegistry::instance().add(this);
}

STAPLTree::STAPLTree(int kind, const QString &name)
    : kind(kind), name(name)
{
    STAPLNodeRegistry::instance().add(this);
}

STAPLTree::STAPLTree(int kind, qint32 integer)
    : kind(kind), integer(integer)
{
    STAPLNodeRegistry::instance().add(this);
}

STAPLTree::STAPLTree(int kind, const STAPLValue &literal)
    : kind(kind), value(literal)
{
    STAPLNodeRegistry::instance().add(this);
}

STAPLTree::STAPLTree(int kind, const QList<STAPLTree *> &children)
    : kind(kind), children(children)
{
    STAPLNodeRegistry::instance().add(this);
}

STAPLTree::STAPLTree(int kind, const QString &name, const QList<STAPLTree *> &children)
    : kind(kind), name(name), children(children)
{
    STAPLNodeRegistry::instance().add(this);
}

// Children belong to the registry, never to their parent.
STAPLTree::~STAPLTree() = default;

STAPLDataBlock::STAPLDataBlock(const QString &name)
    : STAPLTree(STAPLToken::Data, name)
{
}

STAPLProcedure::STAPLProcedure(const QString &name, STAPLTree *uses, STAPLTree *body)
    : STAPLTree(STAPLToken::Procedure, name, {uses, body})
{
}

STAPLNodeRegistry &STAPLNodeRegistry::instance()
{
    static STAPLNodeRegistry registry;
    return registry;
}

void STAPLNodeRegistry::add(STAPLTree *node)
{
    m_nodes.emplace_back(node);
}

void STAPLNodeRegistry::clear()
{
    m_nodes.clear();
}
