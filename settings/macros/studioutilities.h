#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Small shared routines of the studio layer that need no display. The font,
// painting and cursor helpers live with the widgets.

// C++ file extensions without the dot. The header list holds an empty text:
// a file without a suffix counts as a C++ header.
QStringList cppSourceFileExtensions();
QStringList cppHeaderFileExtensions();

// Tabs become spaces up to the next multiple of tabWidth (at least one space);
// columns count from startColumn. A tab width below 1 is taken as 1.
QString expandTabs(const QString &text, int tabWidth, int startColumn = 0);

// "1,234,567": groups of three digits separated by ','.
QString formatWithThousandsSeparators(quint64 n);

// Clang runs on every supported Linux host.
bool clangSupportedOnHost();
QString clangHostRequirementMessage();

// The tool-chain directory of the main window's active project, below which
// the host tool chain and the disassembly view look for their programs. The
// main window installs the provider; without one the answer is empty.
QString toolchainDirectory();
// Installs the provider (an empty function removes it).
void setToolchainDirectoryProvider(std::function<QString()> provider);
