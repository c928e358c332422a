/*
 * Collects search matches as tree items, lists them in one insertion, then filters them, steps
 * through them and moves their line numbers with edits. A result passes the limit check in
 * takesResult, becomes an item in m_pending or under a group found through m_groups, and
 * showResults hands the pending rows to the tree. setGrouping empties the widget, so it has to
 * come before the results of a run. Pending rows belong to the widget and listed rows to the tree;
 * m_groups only points at them.
 */
#include "editor/companions/findresultswidget.h"

#include "editor/companions/colorschemekeys.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "icons/iconregistry.h"
#include "support/gui/guihost.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

// Named: the library is compiled in unity batches.
namespace findresults {

// The words may come in any order and may overlap: "find" and "in" are both found in "finding".
bool containsAll(const QString &text, const QStringList &words)
{
    for (const QString &word : words)
        if (!text.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}

QString centred(const QString &inner)
{
    return QStringLiteral("<center><p>") + inner + QStringLiteral("</p></center>");
}

// The interface is not a base of QTreeWidgetItem, so this is a cross cast that needs dynamic_cast.
// It gives null for group rows and for a null item, and callers use that as their test.
ResultItemInterface *result(QTreeWidgetItem *item)
{
    return dynamic_cast<ResultItemInterface *>(item);
}

// Looked up at each call, so a changed scheme shows at the next paint. Red is used when the scheme
// gives no valid colour.
QColor highlightColour()
{
    const int style = styleForKey(QByteArrayLiteral("text-highlight"));
    QColor colour = ColorSchemes::instance().color(style);
    return colour.isValid() ? colour : QColor(Qt::red);
}

} // namespace findresults

// --- GroupItem

GroupItem::GroupItem(const QString &title, const QString &key) : m_key(key)
{
    setText(0, title);
}

// The tool tip is the key: the path for file groups, the title again for URL groups.
QVariant GroupItem::data(int column, int role) const
{
    if (column == 0 && role == Qt::ToolTipRole)
        return findresults::centred(m_key);
    return StudioTreeWidgetItem::data(column, role);
}

// --- TextFileResultItem

TextFileResultItem::TextFileResultItem(QTreeWidgetItem *parent) : StudioTreeWidgetItem(parent) {}

// Stores the position as found and builds the row text without the line's indentation, moving the
// match start to suit. For "    foo(bar)" with the match at column 8, lead is 4, the body is
// "foo(bar)" and the match starts at 4. With the prefix "a.cpp(3):", nine characters long, it
// starts at 13.
void TextFileResultItem::setResult(const Path &file, int column, int line, int length, const QString &lineText,
                                   bool withPrefix)
{
    m_file = file;
    m_column = column;
    m_line = line;
    m_length = length;
    int lead = 0;
    while (lead < lineText.size() && lineText.at(lead).isSpace())
        ++lead;
    QString body = lineText.mid(lead);
    int start = column - lead;
    // A huge line (a minified file, binary data) keeps the part around the match.
    if (body.size() > maximumTextLength) {
        // Puts the match in the middle of the kept part, but never reaches past either end of the
        // line. With a body of 10000 characters, a match at 5000 and length 10, from is 5000 -
        // 2043 = 2957 and the match then starts at 2043 in the cut text.
        const int from = qBound(0, start - (maximumTextLength - qMax(length, 0)) / 2,
                                int(body.size()) - maximumTextLength);
        body = body.mid(from, maximumTextLength);
        start -= from;
    }
    if (withPrefix) {
        const QString prefix = file.toString() + QLatin1Char('(') + QString::number(line + 1) + QStringLiteral("):");
        m_text = prefix + body;
        m_matchStart = start + int(prefix.size());
    } else {
        m_text = body;
        m_matchStart = start;
    }
}

bool TextFileResultItem::matches(const QStringList &words) const
{
    return findresults::containsAll(m_text, words);
}

QString TextFileResultItem::locationText() const
{
    return QLatin1Char('"') + m_file.fileName() + QStringLiteral("\", line ") + QString::number(m_line + 1);
}

void TextFileResultItem::locate()
{
    if (m_line < 0)
        return;
    // Lines and columns are stored from zero, while locateTextEditor is given them from one.
    // putCursorOn takes the column as stored. Without an editor the cursor step is skipped.
    if (CodeEdit *editor = editorHost()->locateTextEditor(m_file, m_column + 1, m_line + 1))
        editor->putCursorOn(m_column, m_length);
}

QVariant TextFileResultItem::data(int column, int role) const
{
    // The closing and opening paragraph tags in the middle fit the paragraph that centred() puts
    // around the whole text.
    if (column == 0 && role == Qt::ToolTipRole)
        return findresults::centred(m_file.toString() + QStringLiteral("</p><p><b>Column:</b> ") +
                                    QString::number(m_column + 1) + QStringLiteral("&nbsp;&nbsp;<b>Line:</b> ") +
                                    QString::number(m_line + 1));
    if (role == Qt::DisplayRole)
        return m_text;
    // Both paint() and the size hint ask for this role, so the row is measured in the font it is
    // drawn with.
    if (role == Qt::FontRole) {
        const QVariant font = StudioTreeWidgetItem::data(column, role);
        return font.isValid() ? font : QVariant(QApplication::font());
    }
    // Measured when the view asks: only the rows it lays out are measured.
    if (column == 0 && role == Qt::SizeHintRole)
        return QFontMetrics(data(0, Qt::FontRole).value<QFont>()).boundingRect(m_text).size();
    return StudioTreeWidgetItem::data(column, role);
}

void TextFileResultItem::paint(QPainter *painter, const QRect &rect, const QPalette &palette, bool selected) const
{
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, palette.brush(QPalette::Current, selected ? QPalette::Highlight : QPalette::Base));
    const QFont font = data(0, Qt::FontRole).value<QFont>();
    painter->setFont(font);
    // The text keeps its colour on the selection's fill, as the IDE's other rows do.
    painter->setPen(palette.color(QPalette::Current, QPalette::Text));
    const QFontMetrics metrics(font);
    // drawText places text by its baseline, not by its top edge, hence the ascent.
    const int baseline = rect.top() + metrics.ascent();
    int x = rect.left();
    // With no match to colour, the text is drawn in one piece. This exit needs its own restore()
    // to pair with the save() above.
    if (m_length < 1) {
        painter->drawText(x, baseline, m_text);
        painter->restore();
        return;
    }
    // The start is negative when the match begins in the removed indentation: column 1 with a lead
    // of 4 gives -3. QString::left() returns the whole string for a negative count, so the value
    // is clamped before the text is split.
    const int start = qBound(0, m_matchStart, int(m_text.size()));
    const QString before = m_text.left(start);
    const QString match = m_text.mid(start, m_length);
    const QString after = m_text.mid(start + m_length);
    if (!before.isEmpty()) {
        painter->drawText(x, baseline, before);
        x += metrics.horizontalAdvance(before);
    }
    // Only the match changes the pen; the text after it is drawn in the colour used before it.
    const QPen pen = painter->pen();
    painter->setPen(findresults::highlightColour());
    painter->drawText(x, baseline, match);
    painter->setPen(pen);
    if (!after.isEmpty())
        painter->drawText(x + metrics.horizontalAdvance(match), baseline, after);
    painter->restore();
}

// --- URLTextFileResultItem

URLTextFileResultItem::URLTextFileResultItem(QTreeWidgetItem *parent, const QString &text, const QUrl &url)
    : StudioTreeWidgetItem(parent), m_url(url)
{
    // The text lives in the base item, and matches() reads it back from there.
    setText(0, text);
}

bool URLTextFileResultItem::matches(const QStringList &words) const
{
    return findresults::containsAll(text(0), words);
}

void URLTextFileResultItem::locate()
{
    guiHost()->openLink(m_url.toString());
}

QString URLTextFileResultItem::locationText() const
{
    return QLatin1Char('"') + m_url.toString() + QLatin1Char('"');
}

QVariant URLTextFileResultItem::data(int column, int role) const
{
    if (column == 0 && role == Qt::ToolTipRole)
        return findresults::centred(m_url.toString());
    return StudioTreeWidgetItem::data(column, role);
}

// --- FindResultsWidget

namespace findresults {

// Draws the text matches through their items; other rows as usual.
class ResultDelegate : public QStyledItemDelegate
{
public:
    // The view becomes the parent because setItemDelegate() does not take ownership; the delegate
    // is deleted with the view.
    explicit ResultDelegate(FindResultsWidget *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (const TextFileResultItem *item = m_view->textResultAt(index)) {
            QPalette palette = option.palette;
            // The item's paint() asks for the Current colour group, so the group has to be chosen
            // here for the selection to look different in an inactive window.
            palette.setCurrentColorGroup(option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive);
            item->paint(painter, option.rect, palette, option.state & QStyle::State_Selected);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    FindResultsWidget *m_view;
};

} // namespace findresults


FindResultsWidget::FindResultsWidget(QWidget *parent) : StudioTreeWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The column follows the width of its rows instead of the viewport, so long lines are reached
    // by scrolling sideways.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    header()->hide();
    setRootIsDecorated(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FindResultsWidget::customContextMenuRequested);
    connect(this, &QTreeWidget::itemActivated, this, &FindResultsWidget::locateItem);
    setEmptyMessage(tr("No results"), 3873, -1);
    setItemDelegate(new findresults::ResultDelegate(this));
    // The main window announces lines inserted into or removed from open files.
    if (QWidget *window = guiHost()->mainWindow();
        window && window->metaObject()->indexOfSignal("fileLinesChanged(Path,int,int)") >= 0)
        connect(window, SIGNAL(fileLinesChanged(Path, int, int)), this, SLOT(fileLinesChanged(Path, int, int)));
}

FindResultsWidget::~FindResultsWidget()
{
    // The pending rows are not in the tree: they go here.
    clear();
}

// Null for group and URL rows, which the delegate then draws in the ordinary way.
TextFileResultItem *FindResultsWidget::textResultAt(const QModelIndex &index) const
{
    return dynamic_cast<TextFileResultItem *>(itemFromIndex(index));
}

// Deletes listed rows through the tree and waiting rows directly; children go with their group, so
// nothing is deleted twice. m_groups has to be emptied too, or group() would return deleted items.
// The counters restart, while the grouping and the limit stay.
void FindResultsWidget::clear()
{
    QTreeWidget::clear();
    qDeleteAll(m_pending);
    m_pending.clear();
    m_groups.clear();
    m_listed = 0;
    m_unlisted = 0;
}

// Old rows cannot stay: flat rows carry the path in their text and grouped rows do not, and
// m_grouped tells resultsOf() and refineResults() at which level to look.
void FindResultsWidget::setGrouping(bool grouped, bool collapsed)
{
    clear();
    setRootIsDecorated(grouped);
    m_grouped = grouped;
    m_collapsed = collapsed;
}

// To be called once for each result, since it also counts. With a limit of 3, the first three
// calls return true and the fourth returns false and makes m_unlisted 1.
bool FindResultsWidget::takesResult()
{
    if (m_resultLimit > 0 && m_listed >= m_resultLimit) {
        ++m_unlisted;
        return false;
    }
    ++m_listed;
    return true;
}

GroupItem *FindResultsWidget::group(const QString &title, const QString &key)
{
    // A reference into the map: a new key gets a null entry, which is filled in below. Only a new
    // group is added to m_pending, so it is inserted once however many results it gets.
    GroupItem *&group = m_groups[key];
    if (!group) {
        group = new GroupItem(title, key);
        m_pending.append(group);
    }
    return group;
}

void FindResultsWidget::addResult(const Path &file, int column, int line, int length, const QString &lineText)
{
    // Asked before group() is called, so a result over the limit leaves no empty group behind.
    if (!takesResult())
        return;
    if (!m_grouped) {
        auto *item = new TextFileResultItem();
        item->setResult(file, column, line, length, lineText, true);
        m_pending.append(item);
        return;
    }
    // resultsOf() looks groups up by this same string, so the two have to be formed alike.
    const QString key = file.toString();
    GroupItem *parent =
        group(file.fileName() + QStringLiteral(" - ") + normalisedPath(file.dirPath()), key);
    // The group owns the row. If showResults() has already listed that group, the new row is in
    // the tree at once.
    auto *item = new TextFileResultItem(parent);
    item->setResult(file, column, line, length, lineText, false);
}

void FindResultsWidget::addURLResult(const QString &groupTitle, const QUrl &url, const QString &text)
{
    if (!takesResult())
        return;
    // URL results go under a group whatever m_grouped says, with the title as the key: equal
    // titles share a group.
    new URLTextFileResultItem(group(groupTitle, groupTitle), text, url);
}

void FindResultsWidget::showResults()
{
    if (m_pending.isEmpty())
        return;
    // The tree takes ownership here. Expanding comes after it, because setExpanded() has no effect
    // on an item outside a view. A later batch goes above the rows already listed.
    insertTopLevelItems(0, m_pending);
    if (m_grouped)
        for (QTreeWidgetItem *row : std::as_const(m_pending))
            row->setExpanded(!m_collapsed);
    // Only the list is emptied; the rows now belong to the tree.
    m_pending.clear();
}

// Hides the listed rows that lack one of the words and returns how many results remain. Blank text
// gives no words, so every result is shown again. Pending rows are not looked at.
int FindResultsWidget::refineResults(const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int shown = 0;
    const auto refine = [&](QTreeWidgetItem *row) {
        ResultItemInterface *item = findresults::result(row);
        if (!item)
            return false;
        const bool matches = item->matches(words);
        row->setHidden(!matches);
        shown += matches ? 1 : 0;
        return matches;
    };
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem *top = topLevelItem(index);
        if (!m_grouped) {
            refine(top);
            continue;
        }
        if (!dynamic_cast<GroupItem *>(top))
            continue;
        bool any = false;
        // refine() has to stand before "|| any": the other way round, the first match would stop
        // the calls and later children would keep their old hidden state.
        for (int child = 0; child < top->childCount(); ++child)
            any = refine(top->child(child)) || any;
        top->setHidden(!any);
    }
    return shown;
}

// Steps once before looking, so the starting row is never its own answer. Testing the row's own
// hidden flag is enough under a hidden group, because refineResults() hides a group only after
// hiding all its children. Rows in collapsed groups are visited too.
QTreeWidgetItem *FindResultsWidget::walk(QTreeWidgetItem *from, bool forward) const
{
    QTreeWidgetItemIterator it(from);
    const auto step = [&] { forward ? ++it : --it; };
    step();
    for (; *it; step()) {
        QTreeWidgetItem *row = *it;
        if (row->isHidden() || dynamic_cast<GroupItem *>(row))
            continue;
        return row;
    }
    return nullptr;
}

// Gives the first visible result going forward, or the last going back.
QTreeWidgetItem *FindResultsWidget::fallback(bool forward) const
{
    const int count = topLevelItemCount();
    for (int step = 0; step < count; ++step) {
        QTreeWidgetItem *top = topLevelItem(forward ? step : count - 1 - step);
        if (top->isHidden())
            continue;
        if (!dynamic_cast<GroupItem *>(top))
            return top;
        const int children = top->childCount();
        for (int child = 0; child < children; ++child) {
            QTreeWidgetItem *row = top->child(forward ? child : children - 1 - child);
            if (!row->isHidden())
                return row;
        }
        return nullptr;
    }
    return nullptr;
}

// Wraps around: when no visible result follows, or no row is current, the search starts again from
// the other end. From the last result, forward leads to the first.
void FindResultsWidget::locateStep(bool forward)
{
    QTreeWidgetItem *target = currentItem() ? walk(currentItem(), forward) : nullptr;
    if (!target)
        target = fallback(forward);
    if (!target)
        return;
    setCurrentItem(target);
    if (ResultItemInterface *item = findresults::result(target))
        item->locate();
}

void FindResultsWidget::locateNext()
{
    locateStep(true);
}

void FindResultsWidget::locatePrevious()
{
    locateStep(false);
}

// Activating a group row, or having no current item, makes the cast null and nothing opens.
void FindResultsWidget::locateItem(QTreeWidgetItem *item)
{
    if (ResultItemInterface *result = findresults::result(item))
        result->locate();
}

void FindResultsWidget::locateCurrent()
{
    locateItem(currentItem());
}

// Grouped results are found through the map without a scan; flat ones need a pass over all
// top-level rows.
QList<TextFileResultItem *> FindResultsWidget::resultsOf(const Path &file) const
{
    QList<TextFileResultItem *> found;
    if (m_grouped) {
        if (GroupItem *group = m_groups.value(file.toString()))
            for (int index = 0; index < group->childCount(); ++index)
                if (auto *item = dynamic_cast<TextFileResultItem *>(group->child(index)))
                    found.append(item);
        return found;
    }
    for (int index = 0; index < topLevelItemCount(); ++index)
        if (auto *item = dynamic_cast<TextFileResultItem *>(topLevelItem(index)); item && item->file() == file)
            found.append(item);
    return found;
}

void FindResultsWidget::fileLinesChanged(const Path &file, int line, int delta)
{
    if (topLevelItemCount() == 0)
        return;
    const int first = line - 1;
    for (TextFileResultItem *item : resultsOf(file)) {
        const int at = item->line();
        // A result whose line was deleted stays that way; later insertions do not bring it back.
        if (at < 0)
            continue;
        if (delta >= 0) {
            if (at >= first)
                item->setLine(at + delta);
        } else if (at >= first - delta) {
            item->setLine(at + delta);
        } else if (at >= first) {
            item->setLine(-1);
        }
    }
}

void FindResultsWidget::expandAll()
{
    for (int index = 0; index < topLevelItemCount(); ++index)
        topLevelItem(index)->setExpanded(true);
}

void FindResultsWidget::collapseAll()
{
    for (int index = 0; index < topLevelItemCount(); ++index)
        topLevelItem(index)->setExpanded(false);
}

void FindResultsWidget::fillContextMenu(QMenu *menu, const QPoint &pos)
{
    QTreeWidgetItem *row = itemAt(pos);
    const bool rows = topLevelItemCount() > 0;
    // Adds a separator only after existing entries, so the menu never starts with one.
    const auto section = [menu] {
        if (!menu->actions().isEmpty())
            menu->addSeparator();
    };
    if (ResultItemInterface *result = findresults::result(row)) {
        // The Locate entry runs locateCurrent(), so the row under the mouse has to be current
        // before the entry is chosen.
        setCurrentItem(row);
        menu->addAction(*locateIcon(), tr("&Locate ") + result->locationText(), this,
                        &FindResultsWidget::locateCurrent);
    }
    if (rows && m_grouped) {
        section();
        menu->addAction(*expandIcon(), tr("&Expand All"), this, &FindResultsWidget::expandAll);
        menu->addAction(*collapseIcon(), tr("C&ollapse All"), this, &FindResultsWidget::collapseAll);
    }
    if (row || rows) {
        section();
        if (row) {
            setCurrentItem(row);
            menu->addAction(*editCopyIcon(), tr("&Copy"), this, &StudioTreeWidget::copy);
        }
        if (rows)
            menu->addAction(*editCopyAllIcon(), tr("Copy &All"), this, &StudioTreeWidget::copyAllText);
    }
    section();
    menu->addAction(*clearAllLinesIcon(), tr("Clea&r"), this, &FindResultsWidget::clear);
}

void FindResultsWidget::customContextMenuRequested(const QPoint &pos)
{
    // exec() returns only when the menu has closed, so the menu can live on the stack. The
    // position is in viewport coordinates, so the viewport maps it.
    StudioPopupMenu menu(this);
    fillContextMenu(&menu, pos);
    menu.exec(viewport()->mapToGlobal(pos));
}
