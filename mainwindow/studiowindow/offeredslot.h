#pragma once

class QObject;

// The object offering the slot or invokable method `signature` ("name()"):
// `object` itself (its class or a base of it), else the first of its direct
// children that does (the window's collaborators hold most of its
// commands); null when none does.
QObject *objectOffering(QObject *object, const char *signature);

// Runs the argument-less slot or invokable method `name` of the object
// offering it (see objectOffering); whether it ran. The window's event
// handling reaches operations that other parts of the window provide, and
// that product layers and tests override, this way.
bool callOfferedSlot(QObject *object, const char *name);

// Connects `signal` of `from` to `slot` of `to` (normalised signatures)
// when both ends exist and have them and the arguments fit; once only.
// Windows of later libraries attach alike, and a missing end is no
// warning. Whether the connection stands.
bool connectWhereBothHave(QObject *from, const char *signal, QObject *to, const char *slot);
