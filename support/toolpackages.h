#pragma once

#include <QString>

// The Debian package that brings a program the installation's tool-chain
// links name (gcc/<target>/bin/..., llvm/..., bin/cc): the build tree and
// an installed tree link them to Debian's tools, so a link that leads
// nowhere means the package is missing. Empty for any other program.
QString toolPackageOf(const QString &program);

// The text a build gives for a program that did not start: "Error starting
// process " and the name it was given as, followed by " (install <package>)"
// when the program it ran (`path`) is a tool of the installation that is
// not there.
QString processStartErrorText(const QString &name, const QString &path);
