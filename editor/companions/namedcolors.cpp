#include "editor/companions/namedcolors.h"

#include <QMap>

#include <array>

namespace {

struct NamedColorRow
{
    const char *name;
    int red;
    int green;
    int blue;
};

// The grid's colours, eight to a row. Both spellings, "Gray" and "Grey",
// are names of their own.
constexpr NamedColorRow namedColorRows[] = {
    {"Black", 0, 0, 0},           {"Brown", 153, 51, 0},          {"Olive Green", 51, 51, 0},
    {"Dark Green", 0, 51, 0},     {"Dark Teal", 0, 51, 102},      {"Dark Blue", 0, 0, 128},
    {"Indigo", 51, 51, 153},      {"Gray-80%", 51, 51, 51},       {"Dark Red", 128, 0, 0},
    {"Orange", 255, 102, 0},      {"Dark Yellow", 128, 128, 0},   {"Green", 0, 128, 0},
    {"Teal", 0, 128, 128},        {"Blue", 0, 0, 255},            {"Blue-Gray", 102, 102, 153},
    {"Grey-50%", 128, 128, 128},  {"Red", 255, 0, 0},             {"Light Orange", 255, 153, 0},
    {"Lime", 153, 204, 0},        {"Sea Green", 51, 153, 102},    {"Aqua", 51, 204, 204},
    {"Light Blue", 51, 102, 255}, {"Violet", 128, 0, 128},        {"Gray-40%", 153, 153, 153},
    {"Pink", 255, 0, 255},        {"Gold", 255, 204, 0},          {"Yellow", 255, 255, 0},
    {"Bright Green", 0, 255, 0},  {"Turquoise", 0, 255, 255},     {"Sky Blue", 0, 204, 255},
    {"Plum", 153, 51, 102},       {"Grey-25%", 192, 192, 192},    {"Rose", 255, 153, 204},
    {"Tan", 255, 204, 153},       {"Light Yellow", 255, 255, 153}, {"Light Green", 204, 255, 204},
    {"Light Turquoise", 204, 255, 255}, {"Pale Blue", 153, 204, 255}, {"Lavender", 204, 153, 255},
    {"White", 255, 255, 255},
};
constexpr int namedColorCount = int(std::size(namedColorRows));

struct NamedColorTable
{
    std::array<QColor, namedColorCount> colors;
    QMap<QString, QColor> byName;
    bool built = false;
};

NamedColorTable &table()
{
    static NamedColorTable named;
    return named;
}

void defineNamedColor(int index, const QColor &color, const QString &name)
{
    table().colors[std::size_t(index)] = color;
    registerNamedColor(color, name);
}

} // namespace

void initNamedColors()
{
    NamedColorTable &named = table();
    if (named.built)
        return;
    named.built = true;
    for (int index = 0; index < namedColorCount; ++index) {
        const NamedColorRow &row = namedColorRows[index];
        defineNamedColor(index, QColor(row.red, row.green, row.blue), QLatin1String(row.name));
    }
}

const QColor &namedColorAt(int index)
{
    initNamedColors();
    return table().colors[std::size_t(index)];
}

QColor namedColorFromName(const QString &name)
{
    initNamedColors();
    return table().byName.value(name);
}

void registerNamedColor(const QColor &color, const QString &name)
{
    table().byName.insert(name, color);
}

QString colorDisplayName(const QColor &color)
{
    return color.name();
}

const QList<QColor> &colorGridColors()
{
    static const QList<QColor> colors = [] {
        initNamedColors();
        return QList<QColor>(table().colors.begin(), table().colors.end());
    }();
    return colors;
}
