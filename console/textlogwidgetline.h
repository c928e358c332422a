#pragma once

#include "console/textlogstyle.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>

#include <vector>

class QPixmap;

// A marked range of a log line's stored text. Kind 0 is a link, the only
// kind the log itself makes; subclasses of the log add their own kinds.
class TextLogWidgetLineAnnotation
{
public:
    TextLogWidgetLineAnnotation(int start, int length, int kind = 0) : start(start), length(length), kind(kind) {}
    virtual ~TextLogWidgetLineAnnotation() = default;

    // True when start and length equal those of `other`; otherwise sets the
    // caller's `changed` flag.
    virtual bool isSameAs(const TextLogWidgetLineAnnotation &other, bool &changed) const;

    int end() const { return start + length; }

    int start;
    int length;
    int kind;
};

// The annotations of one line, owned and kept sorted by start.
class TextLogWidgetLineAnnotations : public std::vector<TextLogWidgetLineAnnotation *>
{
public:
    TextLogWidgetLineAnnotations() = default;
    TextLogWidgetLineAnnotations(const TextLogWidgetLineAnnotations &) = delete;
    TextLogWidgetLineAnnotations &operator=(const TextLogWidgetLineAnnotations &) = delete;
    ~TextLogWidgetLineAnnotations();

    // Inserts before the first annotation whose start is equal or greater.
    void insertSorted(TextLogWidgetLineAnnotation *annotation);
};

// One line of a log: its text as received (escape sequences included, no
// line break), the caches the log computes lazily, and the style at its
// start.
class TextLogWidgetLine
{
public:
    enum Flag {
        Hidden = 0x01,        // hidden by the filter
        Scanned = 0x02,       // the tab/escape scan is done
        HasTabOrEscape = 0x04,
        LinksScanned = 0x08,
        HasLinks = 0x10,
        PlainTextValid = 0x20,
        Cut = 0x40,           // the stored text was cut at the line-length cap
        PlainTextKept = 0x80, // plainText differs from text (it had escapes)
    };

    TextLogWidgetLine(const QString &text, TextLogStyle style) : text(text), style(style) {}
    TextLogWidgetLine(const TextLogWidgetLine &) = delete;
    TextLogWidgetLine &operator=(const TextLogWidgetLine &) = delete;
    virtual ~TextLogWidgetLine();

    // The pixmap drawn in the icon gutter; none here.
    virtual const QPixmap *icon() const { return nullptr; }
    // The colour of the line's mark in the vertical scroll bar; invalid here.
    virtual QColor markerColor() const { return QColor(); }

    // Replaces the text and forgets the caches that depend on it.
    void setText(const QString &newText);
    bool isHidden() const { return flags & Hidden; }

    QString text;
    QString plainText; // only with PlainTextKept: else the plain text is `text`
    int flags = 0;
    TextLogStyle style;
    TextLogWidgetLineAnnotations *annotations = nullptr;
};

// The lines of a log, oldest first; it owns the records.
class TextLogWidgetLines : public QList<TextLogWidgetLine *>
{
public:
    TextLogWidgetLines() = default;
    TextLogWidgetLines(const TextLogWidgetLines &) = delete;
    TextLogWidgetLines &operator=(const TextLogWidgetLines &) = delete;
    virtual ~TextLogWidgetLines();

    void deleteAll();
    void removeFirst();
    void removeLast();
    // Deletes the records of [first, last) and answers the position after them.
    iterator erase(iterator first, iterator last);
};

namespace textlogline {

// Text positions are ordered by line, then by index.
inline bool before(const QPoint &a, const QPoint &b)
{
    return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
}
inline QPoint earlier(const QPoint &a, const QPoint &b) { return before(b, a) ? b : a; }
inline QPoint later(const QPoint &a, const QPoint &b) { return before(b, a) ? a : b; }

// The plain text of a line (computed on first use and kept only when it
// differs from the text).
const QString &plainText(TextLogWidgetLine *line);
// The display column of a character index: tabs expand to multiples of
// `tabWidth`, escape sequences take no column.
int displayColumn(TextLogWidgetLine *line, int index, int tabWidth);
int displayWidth(TextLogWidgetLine *line, int tabWidth);
// The index at which the walk reaches `column`; with `exact`, -1 when the
// column falls inside a tab or beyond the text of a line with tabs or ESC.
int indexForColumn(TextLogWidgetLine *line, int column, bool exact, int tabWidth);

// The links of a text: file:, http: and https: addresses followed by "//",
// as (start, length) pairs. A link needs at least 8 characters from its
// start to the end of the text.
QList<std::pair<int, int>> scanLinks(const QString &text);

// What the appended text leaves of a line after its erase sequences
// (ESC[1K, ESC[2K, ESC[1J, ESC[2J), backspaces and carriage returns acted.
struct Edit
{
    QString text;
    TextLogStyle style = textlogstyle::Default; // the line's start style after the erases
    bool clearLog = false;                       // an ESC[1J or ESC[2J came before the kept text
    bool pendingCarriageReturn = false;          // the text ended in carriage returns
    bool cut = false;                            // text beyond the cap was dropped
};

// The marker that ends a line cut at the length cap.
QString cutMarker();
constexpr int DefaultMaximumLineLength = 1024 * 1024;

// Joins `appended` to the line's `current` text and lets the control
// characters act. `current` holds no control characters of its own (it
// was produced by this function), so the scan starts near its end. With a
// cap above 0 the kept text is cut to that many characters and ends with
// cutMarker(); a `current` that was cut loses its marker first.
Edit appendToLine(const QString &current, bool currentCut, const QString &appended, TextLogStyle style,
                  int maximumLength);

} // namespace textlogline
