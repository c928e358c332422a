#pragma once

#include <QString>
#include <QStringList>

// The serial ports of the machine as their device nodes: the entries of
// `deviceDirectory` named ttyS, ttyUSB or ttyACM followed by a number, in
// that order of kinds and by number within a kind ("/dev/ttyS2" before
// "/dev/ttyS10"). Empty when the directory cannot be read.
QStringList serialPortNames(const QString &deviceDirectory = QStringLiteral("/dev"));
