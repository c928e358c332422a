/*
 * Turns a page's style entries into window layout by calculation alone: a dialog's rectangle, size
 * limits and opacity, or the dock site name of a dock window. The dialog path first gathers the
 * entries in one pass, then fills in a missing side from the aspect ratio, cuts the size to the
 * available area, lets a remembered rectangle replace size or position, and aligns whatever is
 * still unplaced. The dock path is separate and works by key lookups with a fallback. Nothing is
 * kept between calls except constant name tables.
 */
#include "help/web/webpagelayout.h"

#include "support/diagnosticlog.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// One rule is held per axis, so a later entry for the same axis replaces both value and kind. A
// value of 0 means that the style gives no usable length.
struct LengthRule
{
    int value = 0;
    WebLengthKind kind = WebLengthKind::Exact;
};

enum class Alignment { None, Centre, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

// A text missing from the table, the empty one included, gives Centre, so the table needs no entry
// for it.
Alignment alignmentOf(const QString &text)
{
    static const QHash<QString, Alignment> names{
        {QStringLiteral("none"), Alignment::None},         {QStringLiteral("top"), Alignment::Top},
        {QStringLiteral("bottom"), Alignment::Bottom},     {QStringLiteral("left"), Alignment::Left},
        {QStringLiteral("right"), Alignment::Right},       {QStringLiteral("top-left"), Alignment::TopLeft},
        {QStringLiteral("top-right"), Alignment::TopRight}, {QStringLiteral("bottom-left"), Alignment::BottomLeft},
        {QStringLiteral("bottom-right"), Alignment::BottomRight}};
    return names.value(text, Alignment::Centre);
}

// `current` matters only for None, which hands it back unchanged.
QPoint alignedCorner(Alignment alignment, QPoint current, QSize size, const QRect &area)
{
    const int left = area.left();
    const int top = area.top();
    // Left plus width is used because QRect::right() is one pixel less. With an area from x = 100,
    // 1000 wide, and a window 300 wide, right is 800 and middleX is 450.
    const int right = area.left() + area.width() - size.width();
    const int bottom = area.top() + area.height() - size.height();
    const int middleX = area.left() + area.width() / 2 - size.width() / 2;
    const int middleY = area.top() + area.height() / 2 - size.height() / 2;
    switch (alignment) {
    case Alignment::None:
        return current;
    case Alignment::TopLeft:
        return {left, top};
    case Alignment::TopRight:
        return {right, top};
    case Alignment::BottomLeft:
        return {left, bottom};
    case Alignment::BottomRight:
        return {right, bottom};
    case Alignment::Top:
        return {middleX, top};
    case Alignment::Bottom:
        return {middleX, bottom};
    case Alignment::Left:
        return {left, middleY};
    case Alignment::Right:
        return {right, middleY};
    case Alignment::Centre:
        break;
    }
    return {middleX, middleY};
}

// Width divided by height. An unknown name keeps the ratio passed in.
double ratioOf(const QString &text, double current)
{
    if (text == QLatin1String("golden"))
        return 1.618;
    if (text == QLatin1String("four-by-three"))
        return 1.333;
    if (text == QLatin1String("sixteen-by-nine"))
        return 1.778;
    return current;
}

WebLengthKind kindOf(const QString &name)
{
    if (name.startsWith(QLatin1String("max-")))
        return WebLengthKind::Maximum;
    if (name.startsWith(QLatin1String("min-")))
        return WebLengthKind::Minimum;
    return WebLengthKind::Exact;
}

// An Exact rule changes neither limit, so they keep the -1 that stands for not set.
void applyKind(const LengthRule &rule, int &minimum, int &maximum)
{
    if (rule.kind == WebLengthKind::Minimum)
        minimum = rule.value;
    else if (rule.kind == WebLengthKind::Maximum)
        maximum = rule.value;
}

} // namespace

namespace {

// A length in pixels as the layout uses it: a negative one (or one that is
// not a number) is not given, a huge one is cut to what an int holds.
int pixels(double value)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0))
        return 0;
    // The bound is tested before the cast, since converting a double beyond int's range is
    // undefined. Fractions are dropped: 494.4 becomes 494.
    return value >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(value);
}

} // namespace

int webStyleLength(const StyleValue &value, bool horizontal, const WebDialogMetrics &metrics)
{
    bool whole = false;
    const int number = value.text.toInt(&whole);
    switch (value.unit) {
    case StyleValue::Em:
        // With an average character width of 7, 40 em is 280 pixels wide; a height multiplies by
        // the font height instead.
        return whole ? pixels(double(number) * (horizontal ? metrics.averageCharWidth : metrics.fontHeight)) : 0;
    case StyleValue::Auto:
        return pixels(horizontal ? metrics.contents.width() : metrics.contents.height());
    // Percentages may have a fraction, unlike the other units, so the text is parsed again as a
    // double: 62.5 percent of 1920 is 1200.
    case StyleValue::Percent: {
        bool real = false;
        const double percent = value.text.toDouble(&real);
        if (!real)
            return 0;
        return pixels(percent / 100.0 * (horizontal ? metrics.available.width() : metrics.available.height()));
    }
    default:
        return whole ? pixels(number) : 0;
    }
}

WebDialogGeometry webDialogGeometry(const StyleMap &style, const WebDialogMetrics &metrics)
{
    WebDialogGeometry result;
    LengthRule width;
    LengthRule height;
    double ratio = 1.618;
    Alignment alignment = Alignment::Centre;
    bool keepSize = false;
    bool keepPosition = false;
    // The pass only collects values. Anything that combines two entries waits until after it, so
    // the ratio counts wherever it stands in the map.
    for (auto entry = style.cbegin(); entry != style.cend(); ++entry) {
        const QString &name = entry.key();
        const QString &text = entry->text;
        if (name == QLatin1String("width") || name == QLatin1String("max-width") || name == QLatin1String("min-width"))
            width = {webStyleLength(*entry, true, metrics), kindOf(name)};
        else if (name == QLatin1String("height") || name == QLatin1String("max-height")
                 || name == QLatin1String("min-height"))
            height = {webStyleLength(*entry, false, metrics), kindOf(name)};
        else if (name == QLatin1String("aspect-ratio"))
            ratio = ratioOf(text, ratio);
        else if (name == QLatin1String("alignment"))
            alignment = alignmentOf(text);
        else if (name == QLatin1String("resize")) {
            // Any text but "disabled" leaves the dialog resizable, "saved" included.
            result.resizable = text != QLatin1String("disabled");
            keepSize = text == QLatin1String("saved");
        } else if (name == QLatin1String("position"))
            keepPosition = text == QLatin1String("saved");
        else if (name == QLatin1String("opacity")) {
            // A text that is no number leaves the opacity alone.
            bool number = false;
            const double opacity = text.toDouble(&number);
            if (number && opacity == opacity)
                result.opacity = std::clamp(opacity, 0.0, 1.0);
        }
        else if (name == QLatin1String("debug"))
            result.debugEnabled = text == QLatin1String("enabled");
    }
    int w = width.value;
    int h = height.value;
    // Only a single missing side is derived: a width of 800 at 1.618 gives a height of 494. With
    // neither side given, both stay 0.
    if (w == 0 && h != 0)
        w = pixels(h * ratio);
    else if (h == 0 && w != 0)
        h = pixels(w / ratio);
    // The cut comes after the ratio and treats each side alone, so a cut dialog may no longer have
    // that ratio.
    w = std::min(w, metrics.available.width());
    h = std::min(h, metrics.available.height());

    QPoint corner(0, 0);
    result.remembers = keepSize || keepPosition;
    bool placed = false;
    if (result.remembers && !metrics.stored.isNull()) {
        QRect candidate(0, 0, w, h);
        if (keepSize)
            candidate.setSize(metrics.stored.size());
        if (keepPosition)
            candidate.moveTopLeft(metrics.stored.topLeft());
        // A candidate that touches no part of the screens' union, for example after a monitor was
        // removed, is dropped whole, and the style's size and alignment apply.
        if (candidate.intersects(metrics.screens)) {
            result.usedStored = true;
            corner = candidate.topLeft();
            w = candidate.width();
            h = candidate.height();
            // With only the size remembered, the corner is still aligned below, now using the
            // stored size.
            placed = keepPosition;
        }
    }
    if (!placed)
        corner = alignedCorner(alignment, corner, QSize(w, h), metrics.available);
    result.rect = QRect(corner, QSize(w, h));
    // A dialog of fixed size reports no limits, even if the style names minimum or maximum
    // lengths.
    if (result.resizable) {
        applyKind(width, result.minimumWidth, result.maximumWidth);
        applyKind(height, result.minimumHeight, result.maximumHeight);
    }
    return result;
}

QString webDockSite(const StyleMap &style, const QString &perspective)
{
    static const QHash<QString, QString> sites{
        {QStringLiteral("top-left"), QStringLiteral("DockLeftTop")},
        {QStringLiteral("middle-left"), QStringLiteral("DockLeftMiddle")},
        {QStringLiteral("bottom-left"), QStringLiteral("DockLeftBottom")},
        {QStringLiteral("top-right"), QStringLiteral("DockRightTop")},
        {QStringLiteral("middle-right"), QStringLiteral("DockRightMiddle")},
        {QStringLiteral("bottom-right"), QStringLiteral("DockRightBottom")},
        {QStringLiteral("edit-left"), QStringLiteral("DockEditLeft")},
        {QStringLiteral("edit-right"), QStringLiteral("DockEditRight")},
        {QStringLiteral("bottom-center"), QStringLiteral("DockBottom")},
        {QStringLiteral("bottom-center-left"), QStringLiteral("DockBottom")},
        {QStringLiteral("bottom-center-right"), QStringLiteral("DockBottomRight")}};
    const QString p = perspective.toLower();
    // The perspective's own key wins over the plain one: for "Debug", "debug-dock-site" is tried
    // before "dock-site". Site and visibility fall back independently, so a perspective's own site
    // can go with the common visibility.
    const auto lookUp = [&style, &p](const char *suffix) {
        const QString own = p + u'-' + QLatin1String(suffix);
        auto found = style.constFind(own);
        if (found == style.cend())
            found = style.constFind(QLatin1String(suffix));
        return found;
    };
    const auto siteEntry = lookUp("dock-site");
    if (siteEntry == style.cend())
        return QString();
    QString site = sites.value(siteEntry->text);
    // A miss in the table yields a null string, which tells an unknown name from a known site.
    if (site.isNull() && (logMask & LogErrors))
        logMessage("error", LogNewline, "unknown dock-site value: %s", siteEntry->text.toUtf8().constData());
    const auto visibility = lookUp("dock-visibility");
    if (visibility == style.cend())
        return site;
    if (visibility->text == QLatin1String("visible"))
        return u'*' + site;
    if (visibility->text == QLatin1String("front"))
        return u'^' + site;
    // "hidden" is valid but has no mark, so it returns the same bare site as a style without a
    // visibility entry.
    if (visibility->text != QLatin1String("hidden") && (logMask & LogErrors))
        logMessage("error", LogNewline, "unknown dock-visibility value: %s", visibility->text.toUtf8().constData());
    return site;
}
