#pragma once

#include <QByteArray>
#include <QList>

#include <memory>

class TargetInterface;
class TargetInterfaceFactory;

// The target kinds the IDE offers: the factories registered with the main
// window, in the order they were registered (not owned; a factory must
// outlive its registration). A type name is looked up as an entry name of
// each factory in turn, then as an alias.
class TargetInterfaceFactories
{
public:
    // A null factory, or one already registered, is ignored.
    void add(TargetInterfaceFactory *factory);
    void remove(TargetInterfaceFactory *factory);
    bool isEmpty() const { return typeNames().isEmpty(); }

    // The entry names of every factory, in order.
    QList<QByteArray> typeNames() const;
    // The entry name the text stands for (itself, or the name of its alias);
    // a null byte array when no factory knows it.
    QByteArray typeNameFor(const QByteArray &text) const;
    // A new interface of the type; null when no factory knows the name.
    std::unique_ptr<TargetInterface> create(const QByteArray &typeName) const;

private:
    TargetInterfaceFactory *factoryFor(const QByteArray &text) const;

    QList<TargetInterfaceFactory *> m_factories;
};
