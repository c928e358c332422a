// The queries on a line's annotations. The list is sorted by start, so the
// marks that can cover a column or overlap a range are the ones before the
// first mark starting beyond it: a binary search bounds the scan.

#include "editor/parsers/codeeditline.h"

#include <algorithm>

namespace {

using Items = std::vector<std::unique_ptr<CodeEditLineAnnotation>>;

// One past the last mark whose start is at most `column`.
Items::const_iterator startingUpTo(const Items &items, int column)
{
    // For starts 0, 4, 4, 9 and column 4 this points at the mark at 9. It is begin() when all
    // marks start later.
    return std::upper_bound(items.begin(), items.end(), column,
                            [](int value, const auto &annotation) { return value < annotation->start; });
}

bool kindIn(quint32 kinds, int kind)
{
    // The range check comes first because shifting by a negative count or by 32 and more is
    // undefined. A mask of 0x11 accepts kinds 0 and 4.
    return kind >= 0 && kind < 32 && (kinds & (1u << kind));
}

bool overlaps(const CodeEditLineAnnotation &annotation, int a, int b)
{
    // `b` belongs to the range, but the mark's end column does not belong to the mark: start 4
    // with length 3 overlaps 0..4 and 6..9, but not 7..9.
    return annotation.start <= b && a < annotation.start + annotation.length;
}

// Calls `visit` with each mark that passes `test`, among those starting at
// most at `bound`, until `visit` answers false.
template<class Test, class Visit>
void scan(const CodeEditLineAnnotations *annotations, int bound, Test test, Visit visit)
{
    // A line without annotations has no container; the queries then find nothing.
    if (!annotations)
        return;
    const Items &items = annotations->items;
    const auto end = startingUpTo(items, bound);
    // Only the upper end is bounded. The sort says nothing about where marks end, so an early,
    // long one may still reach the column, and `test` has to check each from the front.
    for (auto item = items.begin(); item != end; ++item) {
        if (test(**item) && !visit(item->get()))
            return;
    }
}

// Answering false stops the scan at the first hit, so of several matches the one with the lowest
// start wins; null when there is none.
template<class Test>
CodeEditLineAnnotation *firstOf(const CodeEditLineAnnotations *annotations, int bound, Test test)
{
    CodeEditLineAnnotation *found = nullptr;
    scan(annotations, bound, test, [&found](CodeEditLineAnnotation *annotation) {
        found = annotation;
        return false;
    });
    return found;
}

// Appends without clearing `list`, so a caller can gather the results of several queries in one
// list.
template<class Test>
void collect(const CodeEditLineAnnotations *annotations, int bound, Test test, CodeEditLineAnnotationRefs &list)
{
    scan(annotations, bound, test, [&list](CodeEditLineAnnotation *annotation) {
        list.append(annotation);
        return true;
    });
}

} // namespace

void CodeEditLine::ensureAnnotations()
{
    if (!annotations)
        annotations = std::make_unique<CodeEditLineAnnotations>();
}

// A container can be empty after ensureAnnotations() when no mark was put in; one that holds marks
// is left alone.
void CodeEditLine::dropEmptyAnnotations()
{
    if (annotations && annotations->items.empty())
        clearAnnotations();
}

bool CodeEditLine::hasAnnotations() const
{
    // The container alone proves nothing, as it may hold no marks.
    return annotations && !annotations->items.empty();
}

// A kind can stand anywhere in a list sorted by start, so this looks through all marks until one
// fits.
bool CodeEditLine::hasAnnotationOfKind(int kind) const
{
    return annotations
        && std::any_of(annotations->items.begin(), annotations->items.end(),
                       [kind](const auto &annotation) { return annotation->kind == kind; });
}

void CodeEditLine::allAnnotations(CodeEditLineAnnotationRefs &list) const
{
    if (annotations) {
        for (const auto &annotation : annotations->items)
            list.append(annotation.get());
    }
}

// The pointers refer to the marks themselves, not to list slots: they survive insertions of other
// marks, but not the removal of their own.
void CodeEditLine::annotationsOfKind(int kind, CodeEditLineAnnotationRefs &list) const
{
    if (annotations) {
        for (const auto &annotation : annotations->items) {
            if (annotation->kind == kind)
                list.append(annotation.get());
        }
    }
}

void CodeEditLine::annotationsAt(int column, CodeEditLineAnnotationRefs &list) const
{
    // The column serves as the bound as well, since a mark starting after it cannot cover it.
    collect(annotations.get(), column, [column](const auto &item) { return item.covers(column); }, list);
}

void CodeEditLine::annotationsOfKindAt(int kind, int column, CodeEditLineAnnotationRefs &list) const
{
    collect(
        annotations.get(), column, [=](const auto &item) { return item.kind == kind && item.covers(column); }, list);
}

void CodeEditLine::annotationsInRange(int a, int b, CodeEditLineAnnotationRefs &list) const
{
    // The bound is `b`, not `a`: marks that start inside the range overlap it too.
    collect(annotations.get(), b, [=](const auto &item) { return overlaps(item, a, b); }, list);
}

void CodeEditLine::annotationsOfKindInRange(int kind, int a, int b, CodeEditLineAnnotationRefs &list) const
{
    collect(
        annotations.get(), b, [=](const auto &item) { return item.kind == kind && overlaps(item, a, b); }, list);
}

// Unlike annotationCovering(), this leaves out the column after the mark: start 4 with length 3 is
// found for 4 to 6, not for 7.
CodeEditLineAnnotation *CodeEditLine::annotationOfKindAt(int kind, int column) const
{
    return firstOf(annotations.get(), column, [=](const auto &item) { return item.kind == kind && item.covers(column); });
}

CodeEditLineAnnotation *CodeEditLine::annotationOfKindsAt(quint32 kinds, int column) const
{
    return firstOf(annotations.get(), column,
                   [=](const auto &item) { return kindIn(kinds, item.kind) && item.covers(column); });
}

CodeEditLineAnnotation *CodeEditLine::annotationOfKindInRange(int kind, int a, int b) const
{
    return firstOf(annotations.get(), b, [=](const auto &item) { return item.kind == kind && overlaps(item, a, b); });
}

// Position decides between the kinds in the mask, not their number: a kind 4 mark at column 2 is
// returned before a kind 0 mark at column 5.
CodeEditLineAnnotation *CodeEditLine::annotationOfKindsInRange(quint32 kinds, int a, int b) const
{
    return firstOf(annotations.get(), b,
                   [=](const auto &item) { return kindIn(kinds, item.kind) && overlaps(item, a, b); });
}
