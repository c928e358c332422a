/*
 * Keeps a line's text, the facts derived from it and its annotations. A text change only resets
 * the derived flags and the stamp; the tab scan runs again when next asked for, and the
 * annotations are left as they are. The look-ups hand out pointers to marks the line still owns,
 * or null.
 */
#include "editor/parsers/codeeditline.h"

#include <algorithm>

CodeEditLineAnnotation::~CodeEditLineAnnotation() = default;
CodeEditLineDiagnosticAnnotation::~CodeEditLineDiagnosticAnnotation() = default;
CodeEditLineLinkAnnotation::~CodeEditLineLinkAnnotation() = default;
CodeEditLineAnnotations::~CodeEditLineAnnotations() = default;
CodeEditLine::~CodeEditLine() = default;

void CodeEditLine::replaceText(const QString &newText)
{
    text = newText;
    cacheStamp = 0;
    // ContainsTab may be stale after this; with TabScanned cleared, containsTab() rewrites it
    // before reading it.
    flags &= ~quint32(WidthChecked | TabScanned | LinksScanned);
    flags |= NeedsColouring;
}

bool CodeEditLine::containsTab()
{
    if (!(flags & TabScanned)) {
        flags |= TabScanned;
        if (text.contains(QLatin1Char('\t')))
            flags |= ContainsTab;
        else
            flags &= ~quint32(ContainsTab);
    }
    return flags & ContainsTab;
}

void CodeEditLine::clearAnnotations()
{
    annotations.reset();
    flags &= ~quint32(DiagnosticLevels);
}

CodeEditLineAnnotation *CodeEditLine::annotationAt(int kind, int column) const
{
    if (!annotations)
        return nullptr;
    // The list is sorted by start: painting asks once per style run of a
    // line that may hold millions of them.
    const auto &items = annotations->items;
    auto at = std::lower_bound(items.begin(), items.end(), column,
                               [](const auto &annotation, int start) { return annotation->start < start; });
    // Marks of several kinds can share a start, so the whole run of equal starts is searched.
    for (; at != items.end() && (*at)->start == column; ++at) {
        if ((*at)->kind == kind)
            return at->get();
    }
    return nullptr;
}

CodeEditLineAnnotation *CodeEditLine::annotationCovering(int kind, int column) const
{
    if (!annotations)
        return nullptr;
    for (const auto &annotation : annotations->items) {
        // The end column counts too: start 4 with length 3 matches columns 4 to 7, while covers()
        // stops at 6.
        if (annotation->kind == kind && annotation->start <= column && column <= annotation->start + annotation->length)
            return annotation.get();
    }
    return nullptr;
}
