/*
 * Maps an icon name to a QIcon by trying three sources in turn: SVG strings embedded here, a table
 * of icon registry functions, and the variable views' icons for two remaining names. The first
 * source with an exactly equal name ends the search. Icons from the embedded strings are made at
 * their first request and kept in a static cache, so later calls for the same name share one
 * drawing engine. Icons from the other two sources are asked for again on each call.
 */
#include "debugwindows/registerswindowicons.h"

#include "debugwindows/variableviewicons.h"
#include "icons/iconregistry.h"
#include "icons/svgicon.h"

#include <QHash>

#include <cstring>

namespace {

// 16 x 16 pictograms: a chip, the chip struck out, a folder struck out, a
// memory bar with a locating arrow, an eye with a plus, an empty mark and a
// red "changed" flag.
const char cpuRegistersSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<rect x='3.5' y='3.5' width='9' height='9' fill='#dce8f8' stroke='#3c6eb4'/>"
    "<path d='M5.5 1 V3 M8 1 V3 M10.5 1 V3 M5.5 13 V15 M8 13 V15 M10.5 13 V15 M1 5.5 H3 M1 8 H3 M1 10.5 H3 "
    "M13 5.5 H15 M13 8 H15 M13 10.5 H15' stroke='#5a5a5a'/></svg>";
const char hideCPURegistersSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<rect x='3.5' y='3.5' width='9' height='9' fill='#dce8f8' stroke='#3c6eb4'/>"
    "<path d='M5.5 1 V3 M10.5 1 V3 M5.5 13 V15 M10.5 13 V15 M1 5.5 H3 M1 10.5 H3 M13 5.5 H15 M13 10.5 H15' "
    "stroke='#5a5a5a'/><path d='M2 2 L14 14' stroke='#c83232' stroke-width='2'/></svg>";
const char hideRegisterGroupSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<path d='M1.5 4.5 H6 L7.5 6 H14.5 V13.5 H1.5 Z' fill='#f0d890' stroke='#8c6e14'/>"
    "<path d='M4 6 L13 14 M13 6 L4 14' stroke='#c83232' stroke-width='1.8'/></svg>";
const char locateMemorySvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<rect x='1.5' y='8.5' width='13' height='6' fill='#ffffff' stroke='#5a5a5a'/>"
    "<path d='M4.5 8.5 V14.5 M7.5 8.5 V14.5 M10.5 8.5 V14.5' stroke='#5a5a5a'/>"
    "<path d='M9 1 V6 M6.5 4 L9 6.5 L11.5 4' fill='none' stroke='#3c6eb4' stroke-width='1.6'/></svg>";
const char addToWatchSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<path d='M1 8 Q6 2 11 8 Q6 14 1 8 Z' fill='#ffffff' stroke='#3c6eb4'/>"
    "<circle cx='6' cy='8' r='2' fill='#1e1e1e'/>"
    "<path d='M13 9 V15 M10 12 H16' stroke='#2c8c2c' stroke-width='2'/></svg>";
const char unchangedSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<circle cx='8' cy='8' r='2' fill='#b4b4b4'/></svg>";
const char changedSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
    "<path d='M4.5 2 V14' stroke='#5a5a5a' stroke-width='1.2'/>"
    "<path d='M5 2.5 H13 L11 5.5 L13 8.5 H5 Z' fill='#dc3c3c'/></svg>";

// A null pointer becomes an empty QIcon instead of being dereferenced. Otherwise the caller gets a
// copy, which is cheap because QIcon shares its data, and the icon pointed to is not deleted here.
QIcon registryIcon(QIcon *icon)
{
    return icon ? *icon : QIcon();
}

} // namespace

QIcon registersWindowIcon(const char *name)
{
    static const struct
    {
        const char *name;
        const char *svg;
    } pictograms[] = {{"cpuRegisters", cpuRegistersSvg},       {"hideCPURegisters", hideCPURegistersSvg},
                      {"hideRegisterGroup", hideRegisterGroupSvg}, {"locateMemory", locateMemorySvg},
                      {"addToWatch", addToWatchSvg},           {"unchanged", unchangedSvg},
                      {"changed", changedSvg}};
    // The comparison is case-sensitive and reads the name as a C string, so it must not be null.
    for (const auto &pictogram : pictograms)
        if (std::strcmp(pictogram.name, name) == 0) {
            // One cache serves every caller and has no lock. For a new name operator[] inserts a
            // null icon and returns a reference to it, which the assignment below fills in place.
            // The key copies the characters, so the caller's string need not outlive the call.
            static QHash<QByteArray, QIcon> made;
            QIcon &icon = made[QByteArray(name)];
            // QIcon takes ownership of the engine, so nothing here deletes it.
            if (icon.isNull())
                icon = QIcon(new SVGIconEngine(pictogram.svg, false));
            return icon;
        }
    // The rows hold functions rather than icons: building the table calls none of them, and a
    // lookup runs just the one whose name matches.
    static const struct
    {
        const char *name;
        QIcon *(*icon)();
    } registry[] = {{"dropdown", dropdownIcon},   {"editGoTo", editGoToIcon},
                    {"refresh", refreshIcon},     {"blueCircleRefresh", blueCircleRefreshIcon},
                    {"editCopy", editCopyIcon},   {"file", fileNewIcon},
                    {"options", optionsIcon},     {"viewBase2", viewBase2Icon},
                    {"viewBase8", viewBase8Icon}, {"viewBase10", viewBase10Icon},
                    {"viewSigned", viewSignedIcon}, {"viewBase16", viewBase16Icon}};
    for (const auto &entry : registry)
        if (std::strcmp(entry.name, name) == 0)
            return registryIcon(entry.icon());
    if (std::strcmp(name, "character") == 0 || std::strcmp(name, "properties") == 0)
        return variableViewIcon(name);
    return QIcon();
}
