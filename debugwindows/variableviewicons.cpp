#include "debugwindows/variableviewicons.h"

#include "icons/svgicon.h"

#include <cstring>

namespace {

// 16 x 16 pictograms: a single glyph box, a row of glyph boxes, a grid of
// cells, a pointer arrow onto a box, rows struck out with a red cross, and a
// sheet with property lines.
const char variableCharacterSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<rect x='3.5' y='2.5' width='9' height='11' rx='1' fill='#ffffff' stroke='#3c6eb4'/>"
    "<path d='M5.5 11.5 L8 4.5 L10.5 11.5 M6.4 9 H9.6' fill='none' stroke='#1e1e1e' stroke-width='1.2'/></svg>";
const char variableStringSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<rect x='0.5' y='4.5' width='15' height='7' rx='1' fill='#ffffff' stroke='#3c6eb4'/>"
    "<path d='M2.5 9.5 H5 M6.5 9.5 H9 M10.5 9.5 H12' stroke='#1e1e1e' stroke-width='1.4'/>"
    "<circle cx='13.8' cy='9.3' r='0.9' fill='#c83232'/></svg>";
const char variableArraySvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<rect x='0.5' y='5.5' width='5' height='5' fill='#dce8f8' stroke='#3c6eb4'/>"
    "<rect x='5.5' y='5.5' width='5' height='5' fill='#dce8f8' stroke='#3c6eb4'/>"
    "<rect x='10.5' y='5.5' width='5' height='5' fill='#dce8f8' stroke='#3c6eb4'/></svg>";
const char variableValueSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<path d='M1.5 4.5 H7 V10' fill='none' stroke='#1e1e1e' stroke-width='1.3'/>"
    "<path d='M4.5 8.5 L7 11.5 L9.5 8.5 Z' fill='#1e1e1e'/>"
    "<rect x='9.5' y='9.5' width='6' height='6' fill='#f0c850' stroke='#8c6e14'/></svg>";
const char variableDeleteSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<rect x='1.5' y='2.5' width='13' height='3' fill='#ffffff' stroke='#5a5a5a'/>"
    "<rect x='1.5' y='6.5' width='13' height='3' fill='#ffffff' stroke='#5a5a5a'/>"
    "<rect x='1.5' y='10.5' width='13' height='3' fill='#ffffff' stroke='#5a5a5a'/>"
    "<path d='M7.5 6.5 L14.5 13.5 M14.5 6.5 L7.5 13.5' stroke='#c83232' stroke-width='2'/></svg>";
const char variablePropertiesSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<rect x='2.5' y='1.5' width='11' height='13' fill='#ffffff' stroke='#5a5a5a'/>"
    "<path d='M4.5 4.5 H6 M7.5 4.5 H11.5 M4.5 7.5 H6 M7.5 7.5 H11.5 M4.5 10.5 H6 M7.5 10.5 H11.5' "
    "stroke='#3c6eb4' stroke-width='1.2'/></svg>";

} // namespace

QIcon variableViewIcon(const char *name)
{
    static const struct
    {
        const char *name;
        const char *svg;
    } pictograms[] = {{"character", variableCharacterSvg},
                      {"string", variableStringSvg},
                      {"array", variableArraySvg},
                      {"value", variableValueSvg},
                      {"delete", variableDeleteSvg},
                      {"properties", variablePropertiesSvg}};
    for (const auto &pictogram : pictograms)
        if (std::strcmp(pictogram.name, name) == 0)
            return QIcon(new SVGIconEngine(pictogram.svg, false));
    return QIcon();
}
