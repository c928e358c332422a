#pragma once

// The base of every dockable tool window. It gives the window a vertical
// layout for its contents, an optional tool-bar strip whose visibility is an
// environment setting of its own ("Environment/<title>/Dock Toolbar"), four
// window commands named after the window ("Focus<name>", "Show<name>",
// "Hide<name>" and the checkable "Toggle<name>", the shift command of Focus
// and Show), and an entry in the object-name dictionary. Subclasses say
// where the window docks in each perspective.
//
// The commands belong to the main window and outlive the window object; each
// is connected to a WindowAction of its own that asks the main window to
// focus, show, hide or toggle the window, so a command triggered after the
// window is gone does nothing. Every dock window is in dockWindowList() while
// it lives.

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;
class QBoxLayout;
class StudioAction;
class WidgetStrip;

class StudioDockWindow : public QWidget
{
    Q_OBJECT

public:
    // `name` is the stem the commands are named after; the title is shown
    // without its "&".
    StudioDockWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                     const char *objectName = nullptr, Qt::WindowFlags flags = {});
    StudioDockWindow(const QString &title, const QPixmap &image, const char *name, QWidget *parent = nullptr,
                     const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~StudioDockWindow() override;

    // The strip above the contents ("DockToolbar"), made on the first call at
    // the end of the layout as it is then: ask before adding the contents.
    WidgetStrip *toolBar();
    bool hasToolBar() const { return m_toolBar != nullptr; }
    QBoxLayout *boxLayout() const { return m_boxLayout; }

    QString name() const { return m_name; }
    // The title of what the window shows (a help page's), for the header of
    // a docking area holding it as a page; empty: the window's own title.
    QString pageCaption() const { return m_pageCaption; }
    void setPageCaption(const QString &caption);
    StudioAction *focusCommand() const { return m_focusCommand; }
    StudioAction *showCommand() const { return m_showCommand; }
    StudioAction *hideCommand() const { return m_hideCommand; }
    StudioAction *toggleCommand() const { return m_toggleCommand; }
    EnvironmentPropertyValue *toolBarSetting() const { return m_toolBarSetting.get(); }

    // The four commands of a window name under `owner`, in the order Focus,
    // Show, Hide, Toggle: those the owner has already are taken over, the
    // others made (and listed in `made` when given). Shift with Focus or
    // Show toggles. Also for a window not made yet (DeferredDockWindows).
    struct Commands
    {
        StudioAction *focus = nullptr;
        StudioAction *show = nullptr;
        StudioAction *hide = nullptr;
        StudioAction *toggle = nullptr;
    };
    static Commands makeCommands(QObject *owner, const QString &name, QList<StudioAction *> *made = nullptr);

    // The dock site for a perspective, for example "DockRightTop"; a leading
    // "*" or "^" marks it.
    virtual QString dockSite(const QString &perspective) const = 0;
    // The site without its mark, and the mark: 1 for "*", 2 for "^", else 0.
    QString dockSiteName(const QString &perspective) const;
    int dockSiteMark(const QString &perspective) const;
    // The same for a site text as dockSite() gives it.
    static QString unmarkedSite(const QString &site);
    static int siteMark(const QString &site);

    // Shows or hides the window itself and sets the Toggle command to match
    // without its toggled() signal (a blocking in force stays in force).
    void showDockWindow();
    void hideDockWindow();
    // Checks or unchecks the Toggle command without its toggled() signal.
    void setToggleCommandQuietly(bool on);

    // Every dock window alive, in creation order: a window made on first
    // need (DeferredDockWindows) takes the place it reserved when it was
    // deferred, so that areas and perspectives meet the windows in the
    // order they would have had, made at once.
    static const QList<QWidget *> &dockWindowList();
    static int reserveListPlace();
    void takeListPlace(int place);

Q_SIGNALS:
    void pageCaptionChanged();

public Q_SLOTS:
    void showToolbar();
    void hideToolbar();
    // Shows or hides the strip, once it exists, when `key` is the tool-bar
    // setting's; other keys change nothing.
    void settingChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setUp(const QString &title, const QIcon &icon);
    void applyToolBarSetting();
    void connectCommands(QObject *owner);

    QString m_name;
    int m_listPlace = 0;
    QBoxLayout *m_boxLayout = nullptr;
    WidgetStrip *m_toolBar = nullptr;
    std::unique_ptr<PropertyClass> m_toolBarDefinition;
    std::unique_ptr<EnvironmentPropertyValue> m_toolBarSetting;
    StudioAction *m_showCommand = nullptr;
    QString m_pageCaption;
    StudioAction *m_hideCommand = nullptr;
    StudioAction *m_focusCommand = nullptr;
    StudioAction *m_toggleCommand = nullptr;
};

// The default site of a dock window for a perspective without its "*" or
// "^" mark, and its default page state: 1 for "*", 2 for "^", else 0. Empty
// and 0 for a widget that is no dock window.
QString defaultSite(QWidget *dockWindow, const QString &perspective);
int defaultState(QWidget *dockWindow, const QString &perspective);
