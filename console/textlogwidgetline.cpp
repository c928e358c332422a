#include "console/textlogwidgetline.h"

#include <algorithm>

bool TextLogWidgetLineAnnotation::isSameAs(const TextLogWidgetLineAnnotation &other, bool &changed) const
{
    if (start == other.start && length == other.length)
        return true;
    changed = true;
    return false;
}

TextLogWidgetLineAnnotations::~TextLogWidgetLineAnnotations()
{
    for (TextLogWidgetLineAnnotation *annotation : *this)
        delete annotation;
}

void TextLogWidgetLineAnnotations::insertSorted(TextLogWidgetLineAnnotation *annotation)
{
    const auto at = std::find_if(begin(), end(), [annotation](const TextLogWidgetLineAnnotation *existing) {
        return existing->start >= annotation->start;
    });
    insert(at, annotation);
}

TextLogWidgetLine::~TextLogWidgetLine()
{
    delete annotations;
}

void TextLogWidgetLine::setText(const QString &newText)
{
    text = newText;
    flags &= ~(Scanned | LinksScanned | PlainTextValid | PlainTextKept);
    plainText = QString();
}

TextLogWidgetLines::~TextLogWidgetLines()
{
    deleteAll();
}

void TextLogWidgetLines::deleteAll()
{
    for (TextLogWidgetLine *line : std::as_const(*this))
        delete line;
    clear();
}

void TextLogWidgetLines::removeFirst()
{
    if (isEmpty())
        return;
    delete first();
    QList::removeFirst();
}

void TextLogWidgetLines::removeLast()
{
    if (isEmpty())
        return;
    delete last();
    QList::removeLast();
}

TextLogWidgetLines::iterator TextLogWidgetLines::erase(iterator first, iterator last)
{
    for (auto it = first; it != last; ++it)
        delete *it;
    return QList::erase(first, last);
}

namespace textlogline {

namespace {

constexpr QChar Escape(0x1b);

bool hasTabOrEscape(TextLogWidgetLine *line)
{
    if (!(line->flags & TextLogWidgetLine::Scanned)) {
        const bool found = line->text.contains(QLatin1Char('\t')) || line->text.contains(Escape);
        line->flags = (line->flags & ~TextLogWidgetLine::HasTabOrEscape) | TextLogWidgetLine::Scanned
            | (found ? TextLogWidgetLine::HasTabOrEscape : 0);
    }
    return line->flags & TextLogWidgetLine::HasTabOrEscape;
}

// Advances over the character at `i` (a whole escape sequence for ESC '[')
// and answers the index after it; `column` grows by its cells.
int step(const QString &text, int i, int &column, int tabWidth)
{
    int end = 0;
    if (escapeSequenceAt(text, i, end))
        return end + 1;
    if (text[i] == QLatin1Char('\t'))
        column = tabWidth > 0 ? tabWidth * (column / tabWidth + 1) : column + 1;
    else
        ++column;
    return i + 1;
}

bool isLinkChar(QChar c)
{
    if (c.isLetterOrNumber())
        return true;
    static const QString extra = QStringLiteral("!#$%&'*+,-./:;=?@[]_~");
    return extra.contains(c);
}

// The length of the scheme with "://" at `i`, 0 when none starts there.
int schemeAt(const QString &text, int i)
{
    static const QString schemes[] = {QStringLiteral("https://"), QStringLiteral("http://"),
                                      QStringLiteral("file://")};
    for (const QString &scheme : schemes) {
        if (QStringView(text).mid(i, scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0)
            return int(scheme.size());
    }
    return 0;
}

} // namespace

const QString &plainText(TextLogWidgetLine *line)
{
    if (!(line->flags & TextLogWidgetLine::PlainTextValid)) {
        // Most lines have no escape: no copy is kept (a copy would touch
        // every record of a long log once more).
        const bool escaped = line->text.contains(Escape);
        line->plainText = escaped ? stripEscapes(line->text) : QString();
        line->flags = (line->flags & ~TextLogWidgetLine::PlainTextKept) | TextLogWidgetLine::PlainTextValid
            | (escaped ? TextLogWidgetLine::PlainTextKept : 0);
    }
    return line->flags & TextLogWidgetLine::PlainTextKept ? line->plainText : line->text;
}

int displayColumn(TextLogWidgetLine *line, int index, int tabWidth)
{
    if (!line || line->text.isEmpty() || !hasTabOrEscape(line))
        return index;
    const QString &text = line->text;
    const int limit = std::min(index, int(text.size()));
    int column = 0;
    for (int i = 0; i < limit;)
        i = step(text, i, column, tabWidth);
    return column;
}

int displayWidth(TextLogWidgetLine *line, int tabWidth)
{
    return line ? displayColumn(line, int(line->text.size()), tabWidth) : 0;
}

int indexForColumn(TextLogWidgetLine *line, int column, bool exact, int tabWidth)
{
    if (column <= 0)
        return exact && column < 0 ? -1 : 0;
    if (!line || line->text.isEmpty() || !hasTabOrEscape(line))
        return column;
    const QString &text = line->text;
    int reached = 0;
    int i = 0;
    while (reached < column && i < text.size())
        i = step(text, i, reached, tabWidth);
    if (exact && reached != column)
        return -1;
    return std::min(i, int(text.size()));
}

QList<std::pair<int, int>> scanLinks(const QString &text)
{
    QList<std::pair<int, int>> found;
    int i = 0;
    while (text.size() - i >= 8) {
        const int scheme = schemeAt(text, i);
        if (scheme == 0) {
            ++i;
            continue;
        }
        int end = i + scheme;
        while (end < text.size() && isLinkChar(text[end]))
            ++end;
        found.append({i, end - i});
        i = end;
    }
    return found;
}

QString cutMarker()
{
    return QStringLiteral(" [line cut]");
}

Edit appendToLine(const QString &current, bool currentCut, const QString &appended, TextLogStyle style,
                  int maximumLength)
{
    Edit edit;
    edit.style = style;
    QString t = current;
    if (currentCut && t.endsWith(cutMarker()))
        t.chop(cutMarker().size());
    // The current text holds no control characters, but an erase sequence
    // may have begun in its last three characters.
    int i = std::max(0, int(t.size()) - 3);
    t += appended;
    int base = 0; // what precedes `base` was discarded by a carriage return or an erase
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == Escape && i + 3 < t.size() && t[i + 1] == QLatin1Char('[')
            && (t[i + 2] == QLatin1Char('1') || t[i + 2] == QLatin1Char('2'))
            && (t[i + 3] == QLatin1Char('J') || t[i + 3] == QLatin1Char('K'))) {
            // The colours in effect at the sequence survive the erase.
            applyEscapes(t.mid(base, i - base), edit.style);
            edit.clearLog = edit.clearLog || t[i + 3] == QLatin1Char('J');
            base = i = i + 4;
        } else if (c.unicode() == 8) {
            if (i > base) {
                t.remove(i - 1, 2);
                --i;
            } else {
                t.remove(i, 1);
            }
        } else if (c.unicode() == 13) {
            int end = i;
            while (end < t.size() && t[end].unicode() == 13)
                ++end;
            if (end == t.size()) {
                t.truncate(i);
                edit.pendingCarriageReturn = true;
                break;
            }
            base = i = end;
        } else {
            ++i;
        }
    }
    edit.text = base > 0 ? t.mid(base) : t;
    // A cut line keeps its marker while nothing discarded its kept part.
    const bool stillCut = currentCut && base == 0 && edit.text.size() >= maximumLength;
    if (maximumLength > 0 && (edit.text.size() > maximumLength || stillCut)) {
        edit.text.truncate(maximumLength);
        edit.text += cutMarker();
        edit.cut = true;
    }
    return edit;
}

} // namespace textlogline
