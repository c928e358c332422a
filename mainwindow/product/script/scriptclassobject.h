#pragma once

#include <QObject>

#include <utility>

// A host class of the scripts as a QObject: the main window asks for its
// script classes by name (LaterObjects) and finds the ESClass in what it is
// given, so each class the product registers is made as one of these.
template<class ScriptClass>
class ScriptClassObject : public QObject, public ScriptClass
{
public:
    template<class... Arguments>
    explicit ScriptClassObject(QObject *parent, Arguments &&...arguments)
        : QObject(parent), ScriptClass(std::forward<Arguments>(arguments)...)
    {
    }
};
