#pragma once

// The process-wide dictionary of named objects, through which GUI
// definitions, key schemes and scripts find commands, dock windows and
// widgets by name. An object is entered under its name up to the first ":"
// (a ":flat" style suffix is no part of the key); several objects may share a
// key, and a look-up answers the newest one that is still alive. Entries
// never keep an object alive and never answer a destroyed one.

#include <QString>

class QObject;

// Enters the object under the key of its object name.
void registerObjectName(QObject *object);
// Enters the object under the key of `name` (its own name is not read).
void registerObjectName(QObject *object, const QString &name);
// The newest live object entered under `key`, or null.
QObject *objectForName(const QString &key);
// The dictionary key of an object name: the part before the first ":".
QString objectNameKey(const QString &name);
