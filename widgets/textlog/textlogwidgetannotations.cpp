// Annotations of log lines: sorted ranges that subclasses and the link scan
// attach to a line's text.

#include "widgets/textlog/textlogwidget.h"

// Takes ownership of the list's objects. When they match the line's existing ones in number, order
// and content, the new ones are deleted and false is returned, so pointers to the old ones stay
// valid; otherwise the old ones are deleted and replaced.
bool TextLogWidget::setAnnotations(TextLogWidgetLine *line, int kind, QList<TextLogWidgetLineAnnotation *> list)
{
    QList<TextLogWidgetLineAnnotation *> existing;
    annotationsOfKind(line, kind, existing);
    bool changed = existing.size() != list.size();
    // isSameAs reports through its second argument, and the loop stops at the first difference.
    for (qsizetype i = 0; !changed && i < list.size(); ++i)
        existing.at(i)->isSameAs(*list.at(i), changed);
    if (!changed) {
        qDeleteAll(list);
        return false;
    }
    removeAnnotations(line, kind);
    for (TextLogWidgetLineAnnotation *annotation : std::as_const(list))
        insertAnnotation(line, annotation);
    return true;
}

bool TextLogWidget::removeAnnotations(TextLogWidgetLine *line, int kind)
{
    if (!line || !line->annotations)
        return false;
    TextLogWidgetLineAnnotations &annotations = *line->annotations;
    // Moves the pointers to be deleted to the end intact, which std::remove_if does not promise;
    // the stable order keeps the remaining annotations sorted.
    const auto of = std::stable_partition(annotations.begin(), annotations.end(),
                                          [kind](const TextLogWidgetLineAnnotation *each) {
                                              return each->kind != kind;
                                          });
    const bool removed = of != annotations.end();
    for (auto it = of; it != annotations.end(); ++it)
        delete *it;
    annotations.erase(of, annotations.end());
    dropEmptyAnnotations(line);
    return removed;
}

void TextLogWidget::annotationsOfKind(TextLogWidgetLine *line, int kind,
                                      QList<TextLogWidgetLineAnnotation *> &list) const
{
    if (!line || !line->annotations)
        return;
    for (TextLogWidgetLineAnnotation *each : *line->annotations) {
        if (each->kind == kind)
            list.append(each);
    }
}

TextLogWidgetLineAnnotation *TextLogWidget::annotationAt(TextLogWidgetLine *line, int kindMask, int index) const
{
    if (!line || !line->annotations)
        return nullptr;
    for (TextLogWidgetLineAnnotation *each : *line->annotations) {
        // Annotations are sorted by start, so the search ends at the first one beyond the index.
        if (each->start > index)
            break;
        // The mask has one bit per kind, so kind 0 is found with 1 and kind 3 with 8; kinds
        // outside 0 to 31 have no bit. The index end() itself is no longer a hit.
        if (each->kind >= 0 && each->kind < 32 && (kindMask & (1 << each->kind)) && each->end() > index)
            return each;
    }
    return nullptr;
}

TextLogWidgetLineAnnotations *TextLogWidget::ensureAnnotations(TextLogWidgetLine *line)
{
    if (!line->annotations)
        line->annotations = new TextLogWidgetLineAnnotations;
    return line->annotations;
}

void TextLogWidget::dropEmptyAnnotations(TextLogWidgetLine *line)
{
    // A line left without annotations gets a null pointer again, not an empty list.
    if (line && line->annotations && line->annotations->empty()) {
        delete line->annotations;
        line->annotations = nullptr;
    }
}

void TextLogWidget::insertAnnotation(TextLogWidgetLine *line, TextLogWidgetLineAnnotation *annotation)
{
    ensureAnnotations(line)->insertSorted(annotation);
}
