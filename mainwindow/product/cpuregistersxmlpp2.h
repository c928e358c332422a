#pragma once

#include "settings/macros/xmlpp2.h"

// The CPU register description as the product window reads it: a
// preprocessed XML document whose preprocessor warnings are dropped (the
// register files of the installation use conditionals that warn for cores
// they do not describe).
class CPURegistersXMLPP2 : public XMLPP2
{
public:
    explicit CPURegistersXMLPP2(MacroTable &macros) : XMLPP2(macros) {}

    void warning(const QString &) override {}
};
