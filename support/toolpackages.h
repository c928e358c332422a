#pragma once

#include <QString>

// The Debian package that brings a program the installation's tool-chain
// links name (gcc/<target>/bin/..., llvm/..., bin/cc): the build tree and
// an installed tree link them to Debian's tools, so a link that leads
// nowhere means the package is missing. Empty for any other program.
QString toolPackageOf(const QString &program);
