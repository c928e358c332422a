#pragma once

// A docking area: a framed panel with a header row of buttons above a stack
// of pages. Editors (pages that are an Edit) and dock windows (or any other
// widget) are placed in it; at most one page is raised at a time.
//
// Every page placed here is in pages(); the open ones (shown with a button)
// are in openWindows() in the order of opening and in activationOrder(),
// most recently raised first. A page that is not an editor has a button in
// the header strip while it is open; an open editor has a button in the tab
// row exactly while one button per editor is shown. A page leaves the area
// when it is destroyed or reparented elsewhere (seen as the page stack
// losing a child), without leaving a pointer behind.
//
// The header offers a window menu (commands for the raised page, also as the
// area's context menu) and an all-files menu (a panel of the editors by kind
// of file). Above the pages an editor strip may show: which one depends on
// the raised page and on the main window's state.
//
// For every dock window and perspective the areas record where it sits and
// whether it is hidden, shown or raised ("Environment/<title>/Perspectives/
// <perspective>/Dock Site Host" and ".../State"), except while a perspective
// is being restored from those records.
//
// Two IDE-wide settings shape every header: "Environment/Dock Window
// Headers" (whether headers show) and "Environment/Dock Window Buttons" (one
// button per editor, or one title button). Their texts and defaults come
// from the GUI string table; where it has no default, both are on.

#include "widgets/controls/studioframe.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class FlowLayout;
class QFrame;
class PropertyValue;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QMouseEvent;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;
class StudioDockWindow;
class StudioPopupMenu;
class StudioToolButton;
class StudioWidgetStack;
class WidgetStrip;

class WindowGroup : public StudioFrame
{
    Q_OBJECT

public:
    // The setting that shows the editor strip above code editors.
    static constexpr const char *editorStripSetting = "Text Editor/ShowWidgetStrip";

    // `name` is the object name: the site name perspectives record.
    WindowGroup(QWidget *parent, const char *name, const QString &title, Qt::WindowFlags flags = {});
    ~WindowGroup() override;

    // Places `w` here (taking it out of the area that held it) and applies
    // the page state; for a page already here only the state.
    void addWidget(QWidget *w, int state);
    // Applies a page state (PageState) to a page of this area.
    void setPageState(QWidget *w, int state);
    void removeWidget(QWidget *w);
    // The raised page, or null.
    QWidget *activeWidget() const;
    // Relabels (and recolours) the button that stands for `w`; null means
    // the title button in single-button mode.
    void updateTitle(QWidget *w);
    // Re-applies the empty state and the header's visibility.
    void refresh();
    void setHideWhenEmpty(bool hide) { m_hideWhenEmpty = hide; }
    bool hideWhenEmpty() const { return m_hideWhenEmpty; }
    int indexOfWindow(QWidget *w) const { return int(m_openWindows.indexOf(w)); }
    int multipleButtons() const { return m_multipleButtons; }

    const QList<QWidget *> &pages() const { return m_pages; }
    const QList<QWidget *> &openWindows() const { return m_openWindows; }
    const QList<QWidget *> &editors() const { return m_editors; }
    const QList<QWidget *> &activationOrder() const { return m_activationOrder; }
    const QMap<QWidget *, QToolButton *> &buttons() const { return m_buttons; }

    StudioToolButton *titleButton() const { return m_titleButton; }
    StudioToolButton *dropdownButton() const { return m_dropdownButton; }
    StudioToolButton *closeButton() const { return m_closeButton; }
    StudioPopupMenu *windowMenu() const { return m_windowMenu; }
    StudioPopupMenu *allFilesMenu() const { return m_allFilesMenu; }
    QStackedWidget *contextStripStack() const { return m_contextStripStack; }
    StudioWidgetStack *pageStack() const { return m_pageStack; }
    WidgetStrip *headerStrip() const { return m_headerStrip; }
    QFrame *header() const { return m_header; }
    FlowLayout *tabLayout() const { return m_tabLayout; }

    // Whether `w` is a page of some docking area (its parent is the page
    // stack of one).
    static bool isPage(QWidget *w);
    // The nearest docking area among `w`'s ancestors, or null.
    static WindowGroup *groupOf(QWidget *w);
    // Every docking area in creation order.
    static const QList<WindowGroup *> &windowGroups();
    // The docking area of a site name: the newest of that name.
    static WindowGroup *groupByName(const QString &name);
    // The window title of `w`, cut to 27 characters and "..." when it is
    // longer than 30.
    static QString shortTitle(QWidget *w);

    // The open pages but the raised one, in the order of opening.
    QList<QWidget *> otherWindows() const;
    // Raises the next open page for a direction above 0, else the previous.
    void cycleWindows(int direction);
    // The editor strip of the raised page: its name ("" for none), and the
    // strips made so far by name.
    QString contextStripName() const;
    const QMap<QString, WidgetStrip *> &contextStrips() const { return m_contextStrips; }
    void updateContextStrip();
    static void updateContextStrips();

    // The recorded site and state of a dock window for a perspective, made
    // on first use and kept; the defaults come from the dock window.
    static PropertyValue *dockSiteSetting(const QString &perspective, QWidget *dockWindow);
    static PropertyValue *stateSetting(const QString &perspective, QWidget *dockWindow);
    // The recorded state of a window of that title in a perspective, for a
    // window not made yet: its site as its dockSite() would give it (with
    // the mark that sets the default state). Hidden when the recorded site
    // is no area.
    static int recordedState(const QString &perspective, const QString &title, const QString &markedSite);
    // Places one dock window as restoring the perspective would.
    static void placeDockWindow(StudioDockWindow *dock, const QString &perspective);
    // Places the dock windows whose recorded site for the perspective is
    // this area, recording nothing meanwhile.
    void restorePerspective(const QString &perspective);
    // The same for several areas: the windows not made yet that the
    // perspective shows are made once, before the first area places any.
    static void restorePerspective(const QList<WindowGroup *> &groups, const QString &perspective);
    // Places every dock window of the main window at its default site with
    // its default state (recorded as the current perspective's).
    static void resetLayout(const QString &perspective);
    // Whether a perspective is being restored just now.
    static bool restoringPerspective();

    // Dragging a page (one gesture at a time, shared by every area): a left
    // press inside the area (not on its 1-pixel border) starts it; moving
    // farther than the start-drag distance floats the raised page in a
    // frameless area named "Floating"; a release drops it on the area under
    // the pointer, or (with Control, or over none) into a new HUD frame.
    // Escape drops as a release at the last move would. An editor button
    // dragged along the header changes the button order instead.
    bool pressAt(QMouseEvent *event);
    bool dragMove(QMouseEvent *event);
    // Null: the end by key.
    bool endDrag(QMouseEvent *event);
    // The first button (in the order of buttons()) under a global point,
    // and its page; null when none.
    QToolButton *buttonAt(const QPoint &global, QWidget **page = nullptr) const;
    // The shown area under a global point, those in floating frames first;
    // never the floating area.
    static WindowGroup *groupAt(const QPoint &global);
    // Shows every area with its ancestors up to a HUD frame (not shown), so
    // that empty areas can be drop targets.
    static void showAllGroups();
    // The indicator over the drop target; none without one.
    static void showDropIndicator();

public Q_SLOTS:
    void showWidget(QWidget *w, bool focus);
    void showWidget(QWidget *w);
    void hideWidget(QWidget *w);
    void widgetRaised(QWidget *w);
    void buttonToggled(bool on);
    void updateTitleButtons();
    void toggleDockTitles();
    void singleDocumentButton();
    void multipleDocumentButtons();
    void showDockToolbars();
    void hideDockToolbars();
    void settingChanged(const QString &key);
    // The close button: a raised editor is asked to close (its own close
    // handling applies), any other raised page is hidden.
    void closeActive();
    // Every open page, as closeActive treats the raised one.
    void closeAllWindows();
    void windowMenuAboutToShow();
    // Raises the open page of that index; other numbers do nothing.
    void windowMenuActivated(int id);
    void allFilesMenuAboutToShow();
    void windowButtonClicked();
    void windowForward();
    void windowBack();
    void showEditorToolbar();
    void hideEditorToolbar();
    void toggleToolbar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Adds the dock window here with its recorded state for the perspective.
    void placeHere(StudioDockWindow *dock, const QString &perspective);
    void placeRecordedHere(const QString &perspective);
    void buildHeader();
    void openPage(QWidget *w, int state);
    void makePageButton(QWidget *w);
    void makeEditorButton(QWidget *w);
    void dropButton(QWidget *w);
    void raisePage(QWidget *w, int state);
    void closePage(QWidget *w);
    void applyHeaderButtonVisibility();
    void applyButtonsSetting();
    void takeOut(QWidget *w, bool alive);
    void forgetPage(QWidget *w, bool alive);
    bool isEditor(QWidget *w) const { return m_editors.contains(w); }
    QWidget *pageAt(QObject *child) const;
    void fillEditorMenu(QWidget *raised);
    void fillDockWindowMenu(QWidget *raised);
    QWidget *allFilesPanel();
    WidgetStrip *contextStrip(const QString &name);
    void recordSite(QWidget *w);
    void recordState(QWidget *w, int state);
    void recordRaised(QWidget *raised);
    bool filterOwnEvent(QEvent *event);
    void startFloating(const QPoint &global);
    bool reorderAt(const QPoint &global);
    void dropFloating(const QPoint &global, Qt::KeyboardModifiers modifiers);

    StudioToolButton *m_titleButton = nullptr;
    StudioPopupMenu *m_windowMenu = nullptr;
    StudioPopupMenu *m_allFilesMenu = nullptr;
    QStackedWidget *m_contextStripStack = nullptr;
    StudioWidgetStack *m_pageStack = nullptr;
    StudioToolButton *m_closeButton = nullptr;
    WidgetStrip *m_headerStrip = nullptr;
    QFrame *m_header = nullptr;
    QList<QWidget *> m_pages;
    QList<QWidget *> m_openWindows;
    QList<QWidget *> m_editors;
    QHBoxLayout *m_headerLayout = nullptr;
    QMap<QWidget *, QToolButton *> m_buttons;
    QMap<QString, WidgetStrip *> m_contextStrips;
    QList<QWidget *> m_activationOrder;
    StudioToolButton *m_dropdownButton = nullptr;
    FlowLayout *m_tabLayout = nullptr;
    int m_multipleButtons = 1;
    bool m_hideWhenEmpty = true;
    // Tells a destroyed page (whose pointer may only be compared) from one
    // moved elsewhere.
    QHash<QWidget *, QPointer<QWidget>> m_guards;
};
