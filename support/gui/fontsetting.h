#pragma once

#include <QFont>

class PropertyValue;

// A font kept in a setting as the text of QFont::toString. The value's own
// text counts; when it is empty, the default text of its definition; when
// that is empty too, `fallback`. A text QFont::fromString rejects leaves
// what the parser made of it, unreported.
QFont fontSetting(const PropertyValue &value, const QFont &fallback);
void setFontSetting(PropertyValue &value, const QFont &font);
