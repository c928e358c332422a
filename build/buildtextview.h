#pragma once

#include <QAbstractScrollArea>

class Bookmark;
class BuildLogModel;
struct BuildLogTextLine;

// The text page of the build log: the tools' output as the model keeps it,
// read-only, in the order the lines were written or grouped by build slot,
// with the terminal's bold, italic and reset sequences shown and every other
// escape sequence left out. It steps through the lines that carry a
// location (locateNext, locatePrevious) and emits the location to open.
// Appends are batched: one layout and repaint per turn of the event loop,
// and the view follows the end only while it is scrolled to the end.
class BuildTextView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Any location kind, for findNext and findPrevious.
    static constexpr int AnyKind = 6;

    explicit BuildTextView(BuildLogModel *model, QWidget *parent = nullptr);

    // The lines in display order.
    int lineCount() const;
    const BuildLogTextLine &line(int index) const;
    // The located line last found, or -1.
    int currentLine() const { return m_current; }
    int topLine() const;
    // Scrolls so that `line` is the top line (clamped), at `column` pixels.
    void setContentsPos(int column, int line);
    // From the line at `from` (forward or backward), the first line that is
    // not hidden, has a location with a url and, unless the kind is AnyKind,
    // a location of that kind; it becomes the current line, is scrolled into
    // view and its location emitted. False when none is found.
    bool findNext(int from, int kind);
    bool findPrevious(int from, int kind);
    // The steps of the log's next and previous location commands.
    void locateNext();
    void locatePrevious();
    // The text with its bold, italic and reset sequences as format runs.
    static QString plainText(const QString &text);

Q_SIGNALS:
    void locateBookmark(const Bookmark &location);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void linesChanged();
    void layoutNow();
    bool locatedMatch(int index, int kind) const;
    void makeCurrent(int index);
    int lineHeight() const;
    int visibleLines() const;

    BuildLogModel *m_model;
    int m_current = -1;
    bool m_layoutPending = false;
    int m_widestSeen = 0;
};
