/*
 * Keeps the bookmarks as rows of a list in a dock window and mirrors them as flag bits on the
 * lines of open editors. The rows are the store itself: methods take a snapshot with items() and
 * records(), let the functions of bookmarkrules compute indexes or new line numbers from it, and
 * apply the result to the same rows, so the list must not change between these steps. Edits in a
 * file arrive as inserted or deleted lines, move or drop rows, and then have the editor's marks
 * rebuilt. Navigation ends in goToBookmark(), which emits locateBookmark and remembers the row in
 * m_current, the starting point for next and previous.
 */
#include "editor/companions/bookmarkswindow.h"

#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "framework/docking/autoconfirmdelete.h"
#include "framework/docking/palettestrip.h"
#include "framework/documents/bookmarkeditdialog.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/defaultbookmarkfill.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/flagcolours.h"
#include "settings/macros/objectproperties.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/bookmarklistview.h"
#include "widgets/menus/qtxpopupmenu.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/kernel/bookmarkfill.h"
#include "settings/environment/environmentsettings.h"

#include <QBoxLayout>
#include <QDomDocument>
#include <QHeaderView>

// Named: the library is compiled in unity batches.
namespace bookmarkswindow {

// The bookmark flag and its fill are cleared together before a new mark is written, so no bits of
// an old fill mix with the new one.
constexpr quint32 markBits = CodeEditLine::Bookmarked | CodeEditLine::BookmarkFillMask;
constexpr int fillShift = CodeEditLine::bookmarkFillShift;
// Five bits hold the fill, which limits it to 0 to 31.
constexpr int fillBits = 0x1F;
// The fill and progress of the empty list's message.
constexpr int emptyMessageFill = 0xF21;

// Set by the constructor and returned by bookmarksWindow(); null while no window exists.
BookmarksWindow *theWindow = nullptr;

// Repaints the editor now, or at the end of its open transaction.
void repaintEditor(CodeEdit *editor)
{
    // 0x02 at the bracket's end: the whole text painted again.
    editor->beginTransaction(0, 0);
    editor->endTransaction(0x02);
}

// Null without a host, without an active editor, or when the active editor is not a CodeEdit;
// callers then do nothing.
CodeEdit *activeCodeEdit()
{
    return guiHost() ? qobject_cast<CodeEdit *>(guiHost()->activeEditor()) : nullptr;
}

// Null when there is no action table or no such command, so that menus can leave the entry out.
QAction *command(const char *name)
{
    Actions *table = Actions::current();
    return table ? table->findCommand(QLatin1String(name)) : nullptr;
}

} // namespace bookmarkswindow

using namespace bookmarkswindow;

BookmarksWindow *bookmarksWindow()
{
    return theWindow;
}

BookmarksWindow::BookmarksWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                 const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags),
      m_autoconfirmDelete(std::make_unique<AutoconfirmDeleteSetting>(title))
{
    theWindow = this;
    // The button is registered before the tool bar is populated, so the builder already knows it
    // when it works through the strip.
    createDefaultFillButton();
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { settingChanged(key); });
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->populate(toolBar(), QStringLiteral("BookmarkStrip"));
    createList();
}

void BookmarksWindow::createDefaultFillButton()
{
    auto *button = new StudioToolButton(this);
    // The button stays hidden until it is placed somewhere; here it is only built and registered
    // by name.
    button->hide();
    auto *menu = new StudioPopupMenu(button, "DefaultBookmarkFillMenu");
    auto *strip = new PaletteStrip(menu, "BookmarkPalette", 0, false);
    menu->addAction(new QTx::SingleWidgetAction(strip, menu));
    connect(strip, qOverload<const QString &>(&PaletteStrip::selected), this,
            &BookmarksWindow::setDefaultBookmarkFill);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setToolTip(tr("Default Bookmark Fill"));
    if (QPixmap *fill = bookmarkFillPixmap(defaultBookmarkFill()))
        button->setIcon(*fill);
    GUIBuilder::registerWidget(button, QStringLiteral("DefaultBookmarkWidget"));
    m_defaultFillButton = button;
}

// Changes the setting and leaves the button alone: its icon follows in settingChanged() when the
// settings report the new value. Without settings the choice has no effect.
void BookmarksWindow::setDefaultBookmarkFill(const QString &name)
{
    if (EnvironmentPropertyValue *setting =
            environmentSettings ? environmentSettings->setting(QStringLiteral("Environment/Bookmark Default Fill"))
                                : nullptr)
        setting->setPropertyValue(name);
}

void BookmarksWindow::settingChanged(const QString &key)
{
    StudioDockWindow::settingChanged(key);
    if (key != QLatin1String("Environment/Bookmark Default Fill") || !m_defaultFillButton)
        return;
    // With no pixmap for the fill, the button keeps its previous icon.
    if (QPixmap *fill = bookmarkFillPixmap(defaultBookmarkFill()))
        m_defaultFillButton->setIcon(*fill);
}

BookmarksWindow::~BookmarksWindow()
{
    // Cleared only if it still points here, so destroying an older window does not drop a newer
    // one.
    if (theWindow == this)
        theWindow = nullptr;
}

void BookmarksWindow::createList()
{
    m_list = new BookmarkListView(this, "BookmarkList");
    m_list->setEmptyMessage(tr("No bookmarks"), emptyMessageFill, -1);
    m_list->addColumn(QString());
    m_list->setColumnAlignment(0, Qt::AlignLeft);
    m_list->addColumn(tr("File Location"));
    m_list->addColumn(tr("Text"));
    m_list->setItemMargin(1);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    // Rows start out sorted by the fill column, ascending.
    m_list->setSorting(0, true);
    // The fill column holds only the swatch.
    m_list->setColumnWidth(0, 28);
    m_list->setColumnWidth(1, 130);
    boxLayout()->addWidget(m_list, 100);
    // Focus given to the window goes on to the list.
    setFocusProxy(m_list);
    // The lambda drops the column that the signal also carries and selects the overload that takes
    // just the row.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { goToBookmark(item); });
    connect(m_list, &BookmarkListView::returnPressed, this, qOverload<QTreeWidgetItem *>(&BookmarksWindow::goToBookmark));
    connect(m_list, &BookmarkListView::contextMenuRequested, this, &BookmarksWindow::bookmarkContextMenuRequested);
}

QString BookmarksWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return defaultDockSite();
}

QString BookmarksWindow::autoconfirmDeleteKey() const
{
    return m_autoconfirmDelete->key();
}

EnvironmentPropertyValue *BookmarksWindow::autoconfirmDelete() const
{
    return m_autoconfirmDelete->value();
}

// Rows in the list's present order, which changes with sorting. Anything that is not a
// BookmarkItem is skipped, so an index here is not necessarily the top-level index in the widget.
QList<BookmarkItem *> BookmarksWindow::items() const
{
    QList<BookmarkItem *> rows;
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        if (auto *item = dynamic_cast<BookmarkItem *>(m_list->topLevelItem(index)))
            rows.append(item);
    }
    return rows;
}

// Plain copies of the rows in the order of items(): record i describes row i. This is what lets an
// index from bookmarkrules be used on the rows.
QList<bookmarkrules::Record> BookmarksWindow::records() const
{
    QList<bookmarkrules::Record> list;
    for (const BookmarkItem *item : items())
        list.append({item->path(), item->line(), item->column(), item->number(), item->color()});
    return list;
}

// The item must not be null; callers check first.
void BookmarksWindow::select(BookmarkItem *item)
{
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
}

// --- Marks

void BookmarksWindow::markBookmarkLine(CodeEdit *editor, int line, int fill)
{
    if (!editor)
        return;
    CodeEditBuffer &buffer = editor->codeDocument().buffer();
    // A bookmark can point past the end of the text it was set in; such a line is left unmarked.
    if (line < 0 || line >= buffer.lineCount())
        return;
    quint32 flags = buffer.lineFlags(line) & ~markBits;
    // A fill of 0 removes the mark. Others are cut to five bits, so 33 (0x21) would be stored as
    // 1.
    if (fill != 0)
        flags |= CodeEditLine::Bookmarked | (quint32(fill & fillBits) << fillShift);
    buffer.setLineFlags(line, flags);
    repaintEditor(editor);
}

CodeEdit *BookmarksWindow::openEditor(const Path &path)
{
    // An empty path finds nothing, even if an open editor has an empty path itself.
    if (path.isEmpty())
        return nullptr;
    for (CodeEdit *editor : codeEditShared().editors) {
        if (editor->path() == path)
            return editor;
    }
    return nullptr;
}

void BookmarksWindow::applyBookmarks(CodeEdit *editor)
{
    if (!editor)
        return;
    // Old bookmark flags are removed from the whole text first, so lines whose bookmark has moved
    // or gone do not keep one.
    for (const auto &line : editor->codeDocument().buffer().lines)
        line->flags &= ~quint32(CodeEditLine::Bookmarked);
    for (BookmarkItem *item : bookmarksInFile(editor->path()))
        markBookmarkLine(editor, item->line(), bookmarkrules::validFill(item->color()));
    // Needed even after the loop's own repaints: with no bookmarks left in the file the loop does
    // not run, and the removed marks would stay on screen.
    repaintEditor(editor);
}

// --- Placing and removing

BookmarkItem *BookmarksWindow::setBookmark(const Path &path, int line, int column, int number, int fill)
{
    // A fill of 0 asks for the default one.
    if (fill == 0)
        fill = defaultBookmarkFill();
    const QList<BookmarkItem *> rows = items();
    const int existing = bookmarkrules::indexAt(records(), path.toString(), line);
    // A line of a file holds one bookmark, so an existing one is deleted and its row replaced.
    if (existing >= 0)
        deleteItem(rows.at(existing), true);
    // The rows are read again because the deletion may have freed the last one, and the new row is
    // inserted after the last that is still there.
    const QList<BookmarkItem *> left = items();
    auto *item = new BookmarkItem(m_list, left.isEmpty() ? nullptr : left.last(), path, line, column, fill);
    item->setNumber(bookmarkrules::assignNumber(m_serial, number));
    select(item);
    if (CodeEdit *editor = openEditor(path)) {
        markBookmarkLine(editor, line, fill);
        // The row's text is the line with its white space collapsed. It can be taken here only
        // while the file is open in an editor.
        if (const CodeEditLine *record = editor->codeDocument().buffer().lineAt(line))
            item->setExtra(record->text.simplified());
    }
    return item;
}

void BookmarksWindow::removeBookmark(const Path &path, int line)
{
    const int index = bookmarkrules::indexAt(records(), path.toString(), line);
    if (index < 0)
        return;
    deleteItem(items().at(index), true);
    // The first remaining row is selected; value(0) gives null for an empty list, and then nothing
    // is.
    if (BookmarkItem *first = items().value(0))
        select(first);
}

// Removes the row and leaves the editor's mark as it is; deleteItem() clears that first when
// asked. Deleting a tree item also takes it out of its list.
void BookmarksWindow::forgetItem(BookmarkItem *item)
{
    // Compared before the deletion. If the current bookmark goes, the first remaining row takes
    // its place, or null in an empty list, so m_current does not dangle.
    const bool wasCurrent = item == m_current;
    delete item;
    if (wasCurrent)
        m_current = items().value(0);
}

void BookmarksWindow::deleteItem(BookmarkItem *item, bool unmarkEditor)
{
    // Null is accepted, so callers can pass on the result of a lookup or a cast unchecked.
    if (!item)
        return;
    if (unmarkEditor) {
        // The mark is cleared while the item still exists, since its path and line are needed to
        // find it.
        if (CodeEdit *editor = openEditor(Path(item->path())))
            markBookmarkLine(editor, item->line(), 0);
    }
    forgetItem(item);
}

void BookmarksWindow::clearBookmark()
{
    if (CodeEdit *editor = activeCodeEdit())
        removeBookmark(editor->path(), editor->caretModel().position().line);
}

// The rule's indexes are turned back into rows of the same snapshot. The result is a separate
// list, so callers may delete rows while they walk it.
BookmarkList BookmarksWindow::bookmarksInFile(const Path &path) const
{
    const QList<BookmarkItem *> rows = items();
    BookmarkList found;
    for (int index : bookmarkrules::inFile(records(), path))
        found.append(rows.at(index));
    return found;
}

BookmarkItem *BookmarksWindow::bookmarkByNumber(int number) const
{
    // QList::value() gives null for an index outside the list, which is the answer when no row
    // matches.
    return items().value(bookmarkrules::indexOfNumber(records(), number));
}

void BookmarksWindow::removeNumberedBookmark(int number)
{
    deleteItem(bookmarkByNumber(number), true);
}

// --- Line tracking

void BookmarksWindow::applyLinePlan(const Path &path, const bookmarkrules::LinePlan &plan)
{
    // Collected first: deleting rows while walking them would skip rows.
    const QList<BookmarkItem *> rows = items();
    // The plan has one line number per row, in the order of the records it was computed from. It
    // is applied before any row is removed, while both lists still match.
    for (int index = 0; index < rows.size(); ++index) {
        if (rows.at(index)->line() != plan.lines.at(index))
            rows.at(index)->setLine(plan.lines.at(index));
    }
    // Indexes refer to the snapshot: with 1 and 3 to remove, rows.at(3) is still the intended row
    // after row 1 is gone. The marks are not cleared one by one, because the editor's are rebuilt
    // below.
    for (int index : plan.removed)
        forgetItem(rows.at(index));
    if (plan.touched) {
        if (CodeEdit *editor = openEditor(path))
            applyBookmarks(editor);
    }
}

void BookmarksWindow::linesInserted(const Path &path, int line, int count)
{
    applyLinePlan(path, bookmarkrules::linesInserted(records(), path, line, count));
}

void BookmarksWindow::linesDeleted(const Path &path, int line, int count)
{
    applyLinePlan(path, bookmarkrules::linesDeleted(records(), path, line, count));
}

void BookmarksWindow::editorLinesChanged(const Path &path, int line, int delta)
{
    applyLinePlan(path, bookmarkrules::editorLinesChanged(records(), path, line, delta));
}

// --- Going to bookmarks

void BookmarksWindow::goToBookmark(QTreeWidgetItem *row, const QString &text)
{
    // The cast gives null for a null row too, so a missing current item or an unused bookmark
    // number ends here without effect.
    auto *item = dynamic_cast<BookmarkItem *>(row);
    if (!item)
        return;
    select(item);
    // Stored before the signal goes out, so anything that reacts to it already finds the new
    // current bookmark.
    m_current = item;
    Bookmark record = item->toBookmark();
    // A title handed in by a navigation step is used as it is; without one the title is built from
    // the item's name.
    record.setTitle(text.isEmpty() ? tr("At '%1'").arg(item->objectName()) : text);
    record.clearCachedPixmap();
    Q_EMIT locateBookmark(record);
    // Opening a file shows no title: a wrap is also reported in the status bar.
    if (!text.isEmpty())
        Q_EMIT message(text);
}

void BookmarksWindow::goToBookmark(QTreeWidgetItem *item)
{
    goToBookmark(item, QString());
}

void BookmarksWindow::goToBookmark()
{
    goToBookmark(m_list->currentItem());
}

namespace bookmarkswindow {

// Goes to the step's row of `rows`, or reports its message.
void take(BookmarksWindow *window, const QList<BookmarkItem *> &rows, const bookmarkrules::Step &step)
{
    // A negative index means there is nowhere to go and just the message is shown. Otherwise the
    // step's message, which may be empty, becomes the bookmark's title.
    if (step.index < 0)
        Q_EMIT window->message(step.message);
    else
        window->goToBookmark(rows.at(step.index), step.message);
}

} // namespace bookmarkswindow

void BookmarksWindow::nextBookmark()
{
    const QList<BookmarkItem *> rows = items();
    // Without a current bookmark indexOf() gives -1, and the rule decides where to start.
    take(this, rows, bookmarkrules::nextInList(int(rows.size()), int(rows.indexOf(m_current))));
}

void BookmarksWindow::prevBookmark()
{
    const QList<BookmarkItem *> rows = items();
    take(this, rows, bookmarkrules::previousInList(int(rows.size()), int(rows.indexOf(m_current))));
}

void BookmarksWindow::firstBookmark()
{
    const QList<BookmarkItem *> rows = items();
    take(this, rows, bookmarkrules::firstInList(int(rows.size())));
}

void BookmarksWindow::lastBookmark()
{
    const QList<BookmarkItem *> rows = items();
    take(this, rows, bookmarkrules::lastInList(int(rows.size())));
}

void BookmarksWindow::goToInDocument(bookmarkrules::Step (*rule)(const QList<int> &lines, int caretLine))
{
    CodeEdit *editor = activeCodeEdit();
    if (!editor)
        return;
    // The line numbers run parallel to this list, so the step's index counts within the document's
    // bookmarks: index 1 is the second entry here, whichever row of the window that is.
    const BookmarkList found = bookmarksInFile(editor->path());
    QList<int> lines;
    for (const BookmarkItem *item : found)
        lines.append(item->line());
    take(this, found, rule(lines, editor->caretModel().position().line));
}

void BookmarksWindow::nextBookmarkInDocument()
{
    goToInDocument(&bookmarkrules::nextInDocument);
}

void BookmarksWindow::prevBookmarkInDocument()
{
    goToInDocument(&bookmarkrules::previousInDocument);
}

void BookmarksWindow::firstBookmarkInDocument()
{
    // First and last do not depend on the caret; the lambda takes its line just to fit the type of
    // the rule pointer.
    goToInDocument([](const QList<int> &lines, int) { return bookmarkrules::firstInDocument(lines); });
}

void BookmarksWindow::lastBookmarkInDocument()
{
    goToInDocument([](const QList<int> &lines, int) { return bookmarkrules::lastInDocument(lines); });
}

void BookmarksWindow::clearAllBookmarksInDocument()
{
    if (CodeEdit *editor = activeCodeEdit()) {
        for (BookmarkItem *item : bookmarksInFile(editor->path()))
            deleteItem(item, true);
    }
}

// --- Numbered bookmarks

void BookmarksWindow::dropNumberedBookmark(int number)
{
    CodeEdit *editor = activeCodeEdit();
    if (!editor)
        return;
    // The previous holder of the number is removed first, in whatever file it is, so that the
    // number leads to one place.
    deleteItem(bookmarkByNumber(number), true);
    const int fill = defaultBookmarkFill();
    const CodeEditBufferPosition caret = editor->caretModel().position();
    markBookmarkLine(editor, caret.line, fill);
    setBookmark(editor->path(), caret.line, caret.column, number, fill);
}

void BookmarksWindow::goToNumberedBookmark(int number)
{
    goToBookmark(bookmarkByNumber(number), QString());
}

// --- The list's commands

void BookmarksWindow::clearAllBookmarks(bool force)
{
    // An empty list asks no question.
    if (items().isEmpty())
        return;
    // Restoring and resetting a session pass force and skip the question. The user's autoconfirm
    // setting is handed to the message box, and any answer other than 1 keeps the bookmarks.
    if (!force) {
        const QString text = tr("Are you sure you wish to delete all bookmarks from the ") + windowTitle()
                             + tr(" list?");
        const int answer = StudioMessageBox::message(StudioMessageBox::Warning, this, QString(),
                                                     tr("Delete all bookmarks"), text, 0x1001, 0x302, 0,
                                                     m_autoconfirmDelete->value());
        if (answer != 1)
            return;
    }
    // The first row is fetched anew each time, as every deletion changes the list; null ends the
    // loop.
    while (BookmarkItem *first = items().value(0))
        deleteItem(first, true);
}

void BookmarksWindow::deleteBookmark()
{
    deleteItem(dynamic_cast<BookmarkItem *>(m_list->currentItem()), true);
}

void BookmarksWindow::editBookmark()
{
    auto *item = dynamic_cast<BookmarkItem *>(m_list->currentItem());
    if (!item)
        return;
    Bookmark record;
    record.setUrl(item->path());
    record.setLine(item->line() + 1);
    record.setColumn(item->column() + 1);
    record.setTitle(item->extra());
    BookmarkEditDialog dialog(nullptr, &record, this);
    dialog.exec();
}

void BookmarksWindow::setBookmarkFlag(const QString &name)
{
    auto *item = dynamic_cast<BookmarkItem *>(m_list->currentItem());
    if (!item)
        return;
    item->setColor(bookmarkFillFromName(name));
    // The list may be sorted by fill, so a new colour can move the row; the present column and
    // direction are applied again.
    m_list->sortItems(m_list->sortColumn(), m_list->sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (CodeEdit *editor = openEditor(Path(item->path())))
        markBookmarkLine(editor, item->line(), item->color());
}

void BookmarksWindow::bookmarkContextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int column)
{
    auto *item = dynamic_cast<BookmarkItem *>(row);
    if (!item)
        return;
    // The commands in the menu act on the list's current item, so the clicked row has to become
    // current first.
    m_list->setCurrentItem(item);
    auto *menu = new StudioPopupMenu(this, "BookmarkMenu");
    // A click in the fill column opens the palette directly. In other columns the commands come
    // first and the palette moves into a submenu.
    StudioPopupMenu *flags = menu;
    if (column != 0) {
        for (const char *name : {"BookmarkDelete", "BookmarkGoTo"}) {
            if (QAction *entry = command(name))
                menu->addAction(entry);
        }
        menu->addSeparator();
        if (QAction *entry = command("BookmarkClearAll"))
            menu->addAction(entry);
        flags = new StudioPopupMenu(menu, "BookmarkFlagMenu");
    }
    auto *strip = new PaletteStrip(flags, "BookmarkPalette", 0, false);
    flags->addAction(new QTx::SingleWidgetAction(strip, flags));
    connect(strip, qOverload<const QString &>(&PaletteStrip::selected), this, &BookmarksWindow::setBookmarkFlag);
    if (flags != menu)
        menu->addMenu(flags)->setText(tr("Fla&g"));
    // The menu shows no key texts; the commands keep their keys.
    menu->removeShortcuts();
    if (flags != menu)
        flags->removeShortcuts();
    // A runner, if set, shows the menu in place of exec().
    if (m_menuRunner)
        m_menuRunner(menu, point);
    else
        menu->exec(point);
    // The submenu and the palette strip are children of the menu and are deleted with it.
    delete menu;
}

// --- The session

void BookmarksWindow::resetSessionState()
{
    clearAllBookmarks(true);
}

void BookmarksWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory)
{
    Q_UNUSED(directory);
    // Rows are written in their present order, one call for each, with the window's element as
    // parent.
    for (BookmarkItem *item : items()) {
        QDomElement child;
        writeObjectProperties(document, element, item, child);
    }
}

void BookmarksWindow::restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory)
{
    Q_UNUSED(document);
    Q_UNUSED(directory);
    // The old bookmarks go even when the session has none stored, without a question and with
    // their marks cleared.
    clearAllBookmarks(true);
    if (element.isNull())
        return;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QList<BookmarkItem *> rows = items();
        // The row joins the list before its properties are read, so one that turns out unusable
        // has to be deleted again.
        auto *item = new BookmarkItem(m_list, rows.isEmpty() ? nullptr : rows.last());
        // A child of another kind adds no row, nor does a row with no file
        // or a line before the first: neither marks any editor's line.
        if (!readObjectProperties(nullptr, node.toElement(), item) || item->path().isEmpty() || item->line() < 0) {
            delete item;
            continue;
        }
        // A fill the line flags cannot hold is none.
        item->setColor(bookmarkrules::validFill(item->color()));
    }
    // Editors that are already open get their marks once, after all rows are in place.
    for (CodeEdit *editor : codeEditShared().editors)
        applyBookmarks(editor);
}
