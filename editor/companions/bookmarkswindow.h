#pragma once

// The Bookmarks window: the one dock window that keeps the user's
// bookmarks, marked lines in any number of files, each a BookmarkItem row
// with a fill, a file location and the line's text. Editors place and clear
// bookmarks through it, it marks the lines in an open code editor (bit 0 of
// the line's flag word, the fill in bits 5 to 9), follows inserted and
// deleted lines, moves between bookmarks through the whole list, within the
// active document or to one of the nine numbered bookmarks, and keeps its
// rows in the session file. Lines and columns are 0-based here; the
// Bookmark records it hands on carry 1-based ones. The rules themselves are
// the headless bookmarkrules; this class applies them to its rows.

#include "editor/companions/model/bookmarkrules.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/documents/locateinterface.h"
#include "framework/documents/sessionobject.h"
#include "support/bookmark.h"
#include "support/path.h"
#include "widgets/itemviews/bookmarkitem.h"

#include <QPoint>

#include <functional>
#include <memory>

class QToolButton;
class AutoconfirmDeleteSetting;
class BookmarkListView;
class EnvironmentPropertyValue;
class CodeEdit;
class QMenu;
class QTreeWidgetItem;

class BookmarksWindow : public StudioDockWindow, public LocateInterface, public SessionObject
{
    Q_OBJECT

public:
    BookmarksWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                    const char *objectName = "BookmarksWindow", Qt::WindowFlags flags = {});
    ~BookmarksWindow() override;

    QString defaultDockSite() const { return QStringLiteral("DockRightMiddle"); }
    QString dockSite(const QString &perspective) const override;

    // A new bookmark of the file and line (fill 0: the default fill),
    // replacing one there; `number` below 0 names a numbered bookmark, any
    // other takes the next serial number. Marks the line in an open editor.
    BookmarkItem *setBookmark(const Path &path, int line, int column, int number, int fill);
    // Deletes the bookmark of the file and line, if any.
    void removeBookmark(const Path &path, int line);
    // Deletes one item (null: nothing), clearing its mark when asked.
    void deleteItem(BookmarkItem *item, bool unmarkEditor);
    // Marks exactly the editor's bookmarked lines.
    void applyBookmarks(CodeEdit *editor);
    // The file's items ordered by line.
    BookmarkList bookmarksInFile(const Path &path) const;
    // The first item with that number in list order, or null.
    BookmarkItem *bookmarkByNumber(int number) const;
    void removeNumberedBookmark(int number);
    // Every row in list order.
    QList<BookmarkItem *> items() const;
    BookmarkItem *current() const { return m_current; }
    BookmarkListView *listView() const { return m_list; }
    QString autoconfirmDeleteKey() const;
    // The setting behind the delete-all question's "Show this dialog next
    // time" box.
    EnvironmentPropertyValue *autoconfirmDelete() const;

    // Sets (fill not 0) or clears one line's mark; a line outside the
    // document changes nothing. Only the fill's five bits are written.
    static void markBookmarkLine(CodeEdit *editor, int line, int fill);
    // The first open code editor of the file, or null.
    static CodeEdit *openEditor(const Path &path);

    // Runs a context menu; by default modally at the point. Tests replace
    // it to look at the menu without blocking.
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &point)>;
    void setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    void locateNext() override { nextBookmark(); }
    void locatePrevious() override { prevBookmark(); }

    void resetSessionState() override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

Q_SIGNALS:
    void locateBookmark(const Bookmark &bookmark);
    void message(const QString &text);

public:
    // The hidden tool button that shows and chooses the default fill of new
    // bookmarks ("DefaultBookmarkWidget": a GUI definition places it).
    QToolButton *defaultFillButton() const { return m_defaultFillButton; }

public Q_SLOTS:
    // Stores the fill name as "Environment/Bookmark Default Fill".
    void setDefaultBookmarkFill(const QString &name);
    // The dock window's own reaction, then: a change of the default fill
    // shows the new fill on the default-fill button.
    void settingChanged(const QString &key);
    void clearBookmark();
    void linesInserted(const Path &path, int line, int count);
    void linesDeleted(const Path &path, int line, int count);
    void editorLinesChanged(const Path &path, int line, int delta);
    void goToBookmark(QTreeWidgetItem *item, const QString &message);
    void goToBookmark(QTreeWidgetItem *item);
    void goToBookmark();
    void nextBookmark();
    void prevBookmark();
    void firstBookmark();
    void lastBookmark();
    void nextBookmarkInDocument();
    void prevBookmarkInDocument();
    void firstBookmarkInDocument();
    void lastBookmarkInDocument();
    void clearAllBookmarksInDocument();
    void clearAllBookmarks(bool force = false);
    // The current row goes (the Delete command of the list).
    void deleteBookmark();
    void editBookmark();
    void setBookmarkFlag(const QString &name);
    void bookmarkContextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);
    void dropBookmark1() { dropNumberedBookmark(-1); }
    void dropBookmark2() { dropNumberedBookmark(-2); }
    void dropBookmark3() { dropNumberedBookmark(-3); }
    void dropBookmark4() { dropNumberedBookmark(-4); }
    void dropBookmark5() { dropNumberedBookmark(-5); }
    void dropBookmark6() { dropNumberedBookmark(-6); }
    void dropBookmark7() { dropNumberedBookmark(-7); }
    void dropBookmark8() { dropNumberedBookmark(-8); }
    void dropBookmark9() { dropNumberedBookmark(-9); }
    void goToBookmark1() { goToNumberedBookmark(-1); }
    void goToBookmark2() { goToNumberedBookmark(-2); }
    void goToBookmark3() { goToNumberedBookmark(-3); }
    void goToBookmark4() { goToNumberedBookmark(-4); }
    void goToBookmark5() { goToNumberedBookmark(-5); }
    void goToBookmark6() { goToNumberedBookmark(-6); }
    void goToBookmark7() { goToNumberedBookmark(-7); }
    void goToBookmark8() { goToNumberedBookmark(-8); }
    void goToBookmark9() { goToNumberedBookmark(-9); }

private:
    void createDefaultFillButton();
    void createList();
    void dropNumberedBookmark(int number);
    void goToNumberedBookmark(int number);
    void applyLinePlan(const Path &path, const bookmarkrules::LinePlan &plan);
    QList<bookmarkrules::Record> records() const;
    void goToInDocument(bookmarkrules::Step (*rule)(const QList<int> &lines, int caretLine));
    void forgetItem(BookmarkItem *item);
    void select(BookmarkItem *item);

    BookmarkListView *m_list = nullptr;
    BookmarkItem *m_current = nullptr;
    int m_serial = 0;
    std::unique_ptr<AutoconfirmDeleteSetting> m_autoconfirmDelete;
    MenuRunner m_menuRunner;
    QToolButton *m_defaultFillButton = nullptr;
};

// The one Bookmarks window, or null while none exists.
BookmarksWindow *bookmarksWindow();
