#pragma once

// The icon the symbol windows show for a language-server symbol kind.

#include <QPixmap>

namespace LanguageServer {

// Namespaces, classes, functions (methods, constructors), variables
// (fields), enumerations (and their members), macros and structs have an
// icon; every other kind a null pixmap.
QPixmap symbolKindPixmap(int kind);

} // namespace LanguageServer
