#pragma once

#include <QString>

#include <cstdint>

// Symbolic names of DWARF constants for dumps and messages. Every function
// answers the name of a known value; any other value gives "unexpected DW_xxx
// 0x<value>" so that a dump of odd data still says what it saw.
namespace Dwarf {

QString tagName(std::uint32_t value);
QString attributeName(std::uint32_t value);
QString formName(std::uint32_t value);
QString languageName(std::uint32_t value);
QString childrenName(std::uint32_t value);
QString opName(std::uint32_t value);
QString lleName(std::uint32_t value);
QString ateName(std::uint32_t value);
QString dsName(std::uint32_t value);
QString endName(std::uint32_t value);
QString accessName(std::uint32_t value);
QString virtualityName(std::uint32_t value);
QString visibilityName(std::uint32_t value);
QString idName(std::uint32_t value);
QString ccName(std::uint32_t value);
QString inlName(std::uint32_t value);
QString ordName(std::uint32_t value);
QString dscName(std::uint32_t value);
QString lnsName(std::uint32_t value);
QString lneName(std::uint32_t value);
QString macinfoName(std::uint32_t value);
QString cfaName(std::uint32_t value);

} // namespace Dwarf
