#pragma once

// The style text of the page windows and dialogs the GUI definition
// declares: a list of "name: value" declarations in the manner of CSS, for
// instance "width: 40em; aspect-ratio: golden; alignment: top-right".

#include <QMap>
#include <QString>

// One value of a style text: its text without unit suffix or quotes, and
// how it was written.
struct StyleValue
{
    enum Unit : int {
        Pixels = 0,  // a "px" suffix or none recognised
        Em = 1,      // an "em" suffix
        Percent = 2, // a "%" suffix
        Auto = 3,    // the value "auto"
        Quoted = 4,  // a value in single or double quotes (case kept)
    };

    QString text;
    int unit = Pixels;

    bool operator==(const StyleValue &other) const = default;
};

// Property names (case-sensitive) to values, iterated in name order.
using StyleMap = QMap<QString, StyleValue>;

// Adds the declarations of `text` to `map`: pieces split at ';' (empty ones
// dropped), each split at ':' into a trimmed name and value (parts after
// the second are ignored, so a value holds no ':'). A quoted value keeps its
// case; any other is lower-cased before its unit is read. A name given
// again takes the later value. Names are never lower-cased.
void parseStyle(StyleMap &map, const QString &text);
// A new map of `text` (empty for an empty text).
StyleMap styleFromText(const QString &text);
