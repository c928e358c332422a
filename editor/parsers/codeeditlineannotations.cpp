// The annotations of a line: comparing them, replacing those of one kind,
// and keeping their column ranges in step with edits of the line.

#include "editor/parsers/codeeditline.h"

#include <algorithm>

CodeEditLineSemanticTokenAnnotation::~CodeEditLineSemanticTokenAnnotation() = default;
CodeEditLineSnippetAnnotation::~CodeEditLineSnippetAnnotation() = default;

namespace {

// Compares the dynamic types, so a derived mark never equals a base-class mark on the same
// columns.
bool sameClass(const CodeEditLineAnnotation &a, const CodeEditLineAnnotation &b)
{
    return typeid(a) == typeid(b);
}

// The part every class compares first: start, length and class.
bool samePlace(const CodeEditLineAnnotation &a, const CodeEditLineAnnotation &b, bool *markDiffers)
{
    // A match also proves equal dynamic types, which the static_casts in the overrides below rely
    // on.
    if (a.start == b.start && a.length == b.length && sameClass(a, b))
        return true;
    if (markDiffers)
        *markDiffers = true;
    return false;
}

// Level 0 gives 0x1000000, 1 gives 0x2000000 and 2 gives 0x4000000, which together make
// DiagnosticLevels; any other level gives no bit.
quint32 levelBit(int level)
{
    return level >= 0 && level <= 2 ? 0x1000000u << level : 0u;
}

} // namespace

bool CodeEditLineAnnotation::isEqual(const CodeEditLineAnnotation &other, bool *markDiffers) const
{
    return samePlace(*this, other, markDiffers);
}

bool CodeEditLineDiagnosticAnnotation::isEqual(const CodeEditLineAnnotation &other, bool *markDiffers) const
{
    if (!samePlace(*this, other, markDiffers))
        return false;
    const auto &diagnostic = static_cast<const CodeEditLineDiagnosticAnnotation &>(other);
    if (severity != diagnostic.severity) {
        if (markDiffers)
            *markDiffers = true;
        return false;
    }
    // The flag is left alone here, but the false answer still makes setAnnotations store the new
    // message or actions.
    return message == diagnostic.message && codeActions == diagnostic.codeActions;
}

bool CodeEditLineSemanticTokenAnnotation::isEqual(const CodeEditLineAnnotation &other, bool *markDiffers) const
{
    if (!samePlace(*this, other, markDiffers))
        return false;
    if (value == other.value)
        return true;
    if (markDiffers)
        *markDiffers = true;
    return false;
}

bool CodeEditLineLinkAnnotation::isEqual(const CodeEditLineAnnotation &other, bool *markDiffers) const
{
    if (!samePlace(*this, other, markDiffers))
        return false;
    if (url == static_cast<const CodeEditLineLinkAnnotation &>(other).url)
        return true;
    if (markDiffers)
        *markDiffers = true;
    return false;
}

// The entries must be non-null and of `kind`. Neither is checked here, and for kind 0 each one is
// cast to a diagnostic.
bool CodeEditLine::setAnnotations(int kind, CodeEditLineAnnotationList list)
{
    if (annotations) {
        std::vector<const CodeEditLineAnnotation *> existing;
        for (const auto &annotation : annotations->items)
            if (annotation->kind == kind)
                existing.push_back(annotation.get());
        // The order the new ones would stand in: by start, and of equal
        // starts the later one first. A repeated list then compares equal.
        std::vector<const CodeEditLineAnnotation *> placed;
        // With A and then B in the list, both at column 3, the reversal gives B, A and the stable
        // sort keeps that order. The insertion loop below also ends with B, A.
        for (auto annotation = list.rbegin(); annotation != list.rend(); ++annotation)
            placed.push_back(annotation->get());
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto *a, const auto *b) { return a->start < b->start; });
        if (existing.size() == placed.size()
            && std::equal(existing.begin(), existing.end(), placed.begin(),
                          [](const auto *old, const auto *fresh) { return fresh->isEqual(*old, nullptr); }))
            return false;
    } else if (list.empty()) {
        return false;
    }
    // Has to come before the insertions: it takes out the old marks of this kind, and for kind 0
    // also the old level bits, so that the loop below leaves only the levels of the new list.
    removeAnnotations(kind);
    if (list.empty())
        return true;
    // Removing the last mark drops the container, so it may have to be made anew.
    if (!annotations)
        annotations = std::make_unique<CodeEditLineAnnotations>();
    auto &items = annotations->items;
    for (auto &annotation : list) {
        if (kind == 0)
            flags |= levelBit(static_cast<CodeEditLineDiagnosticAnnotation &>(*annotation).severity);
        // Before the first that starts at or after it: of equal starts the
        // later one comes first.
        const auto place = std::find_if(items.begin(), items.end(), [&](const auto &item) {
            return item->start >= annotation->start;
        });
        items.insert(place, std::move(annotation));
    }
    return true;
}

bool CodeEditLine::removeAnnotations(int kind)
{
    bool removed = false;
    if (annotations)
        removed = std::erase_if(annotations->items, [kind](const auto &item) { return item->kind == kind; }) > 0;
    // Without any mark left, the container goes and the level bits with it. Otherwise the bits
    // change only when the diagnostics were the kind removed.
    if (!annotations || annotations->items.empty())
        clearAnnotations();
    else if (kind == 0)
        flags &= ~quint32(DiagnosticLevels);
    return removed;
}

// Starts are shifted or clamped without ever passing one another, so the list stays sorted and
// needs no new sort.
void CodeEditLine::adjustAnnotations(int column, int count, bool inserting)
{
    if (!annotations)
        return;
    for (auto &annotation : annotations->items) {
        int &start = annotation->start;
        int &length = annotation->length;
        const int end = start + length;
        if (inserting) {
            // Text inserted inside a mark or right at its end widens it; at its start it pushes
            // the mark along. For start 4 and length 3, two columns inserted at 7 give length 5,
            // and inserted at 4 they give start 6.
            if (start < column && end >= column)
                length += count;
            else if (start >= column)
                start += count;
        } else if (count < 0) {
            // A mark starting at or after the cut loses all its columns and is erased below; one
            // that straddles it keeps the part before. Start 4 and length 3, cut at 5, leaves
            // length 1.
            if (start >= column)
                length = 0;
            else if (end > column)
                length = column - start;
        } else {
            // Deleting 4 columns at 2 from a mark with start 4 and length 6: the deletion ends at
            // 6 and takes columns 4 and 5 of the mark, so the length becomes 4. The start lay
            // inside the deleted range and moves to 2.
            const int deletedEnd = column + count;
            const int coveredStart = std::max(start, column);
            const int coveredEnd = std::min(end, deletedEnd);
            if (coveredEnd > coveredStart)
                length -= coveredEnd - coveredStart;
            if (start >= deletedEnd)
                start -= count;
            else if (start > column)
                start = column;
        }
    }
    // Erased only after the loop, since removing items while iterating would invalidate its
    // iterators.
    std::erase_if(annotations->items, [](const auto &item) { return item->length <= 0; });
    if (annotations->items.empty())
        clearAnnotations();
}

bool CodeEditLine::includeTarget(QString &target) const
{
    static const QString directive = QStringLiteral("#include");
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    // The directive must be written without a blank after the '#'. No blank is needed after it, so
    // "#include<a.h>" passes too.
    if (text.size() - at < directive.size() || QStringView(text).mid(at, directive.size()) != directive)
        return false;
    at += directive.size();
    while (at < text.size() && text[at].isSpace())
        ++at;
    if (at >= text.size())
        return false;
    const QChar open = text[at];
    QChar close;
    if (open == QLatin1Char('<'))
        close = QLatin1Char('>');
    else if (open == QLatin1Char('"'))
        close = QLatin1Char('"');
    else
        return false;
    // The search begins after the opening character; otherwise an opening quote would be found as
    // its own closing one.
    const qsizetype end = text.indexOf(close, at + 1);
    if (end < 0)
        return false;
    // For "#include <a.h>", `at` is 9 and `end` is 13, so 5 characters are taken. `target` is
    // written only on success.
    target = text.mid(at, end + 1 - at);
    return true;
}

void CodeEditLine::addAnnotation(std::unique_ptr<CodeEditLineAnnotation> annotation)
{
    if (!annotation)
        return;
    if (!annotations)
        annotations = std::make_unique<CodeEditLineAnnotations>();
    auto &items = annotations->items;
    const int start = annotation->start;
    // With marks at 2, 5 and 5, a new one at 5 goes to index 1, ahead of its equals, the same
    // order setAnnotations produces.
    const auto at = std::find_if(items.begin(), items.end(), [start](const auto &item) { return item->start >= start; });
    items.insert(at, std::move(annotation));
}
