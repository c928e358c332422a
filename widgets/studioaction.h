#pragma once

// The command object of the IDE. A StudioAction is a QAction that takes its
// texts, badge and keys from the GUI strings by its name, can carry a second
// key, fills a "%1" place of its menu text with an argument, shows a badge at
// the right of its menu entries, and keeps the tool buttons made for it in
// step with its state.
//
// The names follow the Qt 3 action the rest of the framework is written
// against: the menu text is QAction::text(), the short text (of buttons and
// tool tips) is QAction::iconText(), the key is the shortcut and "on" is
// checked. QAction's setters are not virtual, so this class declares its own
// virtual setIconSet, setMenuText, setToolTip, setAccel, addTo, setOn and
// setEnabled, and the framework calls those.
//
// activated() is the command's own signal, emitted by activate(): menus and
// the primary key reach it through QAction::triggered, buttons through their
// clicked(), the second key directly. A toggle command emits nothing: its
// state changes arrive through toggled(). Nothing fires a command through
// QAction::trigger(), which would toggle it.

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "widgets/toolbuttonlist.h"

class FluentPanel;
class QToolButton;
class QWidget;
class WidgetStrip;

class StudioAction : public QAction
{
    Q_OBJECT

public:
    // Texts, badge and keys from the GUI strings under `name`.
    StudioAction(QObject *parent, const char *name, bool toggle = false);
    StudioAction(const QIcon &icon, QObject *parent, const char *name, bool toggle = false);
    StudioAction(const QPixmap &pixmap, QObject *parent, const char *name, bool toggle = false);
    // Texts and key from the arguments; a key of two or more chords is
    // replaced by none. The forms with `alternateKey` then give it as the
    // second key, whatever it holds.
    StudioAction(const QString &text, const QString &menuText, const QKeySequence &key, QObject *parent,
                 const char *name, bool toggle = false);
    StudioAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                 QObject *parent, const char *name, bool toggle = false);
    StudioAction(const QString &text, const QPixmap &pixmap, const QString &menuText, const QKeySequence &key,
                 QObject *parent, const char *name, bool toggle = false);
    StudioAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                 const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle = false);
    StudioAction(const QString &text, const QPixmap &pixmap, const QString &menuText, const QKeySequence &key,
                 const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle = false);
    StudioAction(const QString &text, const QString &menuText, const QKeySequence &key,
                 const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle = false);
    ~StudioAction() override;

    virtual void setIconSet(const QIcon &icon);
    // Stores the template; "%1" in it is filled with the menu-text argument.
    virtual void setMenuText(const QString &text);
    virtual void setToolTip(const QString &tip);
    // Changing a key never changes whether the command is enabled.
    virtual void setAccel(const QKeySequence &key);
    // Menus and tool bars get the command itself, a menu bar a small button;
    // false for a container this class cannot serve.
    virtual bool addTo(QWidget *container);
    // Called after a button of the command was put into a container.
    virtual void addedTo(QWidget *actionWidget, QWidget *container);

    // The menu text template as last given and the text that fills "%1".
    QString menuTextTemplate() const { return m_menuTextTemplate; }
    void setMenuTextArgument(const QString &argument);
    QString menuTextArgument() const { return m_menuTextArgument; }

    // The badge shown at the right of the menu entries, after U+21E5.
    void setBadge(const QString &badge);
    QString badge() const { return m_badge; }
    // Shows or hides the badges of all commands in their menu texts. A
    // repeated call with the state already in force changes nothing.
    static void showMenuBadges(bool shown);
    static bool menuBadgesShown();
    // The commands that were ever given a badge (an empty one included) and
    // still live, in the order they got it.
    static QList<StudioAction *> badgedActions();

    // The second key: a key of the process-wide accelerator that activates
    // the command. The primary key stays the shortcut.
    void setAlternateAccel(const QKeySequence &key);
    QKeySequence alternateAccel() const { return m_alternateAccel; }
    // The accelerator item of the second key; 0 for none.
    int alternateAccelId() const { return m_alternateAccelId; }

    // The command that a Shift- or Control-click on a strip button fires.
    void setShiftAction(StudioAction *action) { m_shiftAction = action; }
    StudioAction *shiftAction() const { return m_shiftAction; }
    // On activation from inside a dock window or window group, that window
    // takes the focus first.
    void setFocusOwnerOnActivate() { m_focusOwnerOnActivate = true; }
    bool focusOwnerOnActivate() const { return m_focusOwnerOnActivate; }
    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

    // The tool tip the buttons show: the one set, else the short text with
    // the key in brackets.
    QString toolTipText() const;
    // A button of the command in `container`; null without a container or
    // for a container that takes no button (the command is then added to it
    // through addTo).
    QToolButton *createToolButton(QWidget *container, bool big);
    // The live buttons made for the command, in the order they were made.
    QList<QToolButton *> buttons() const;
    // Brings every button in line with the command's state.
    void updateButtons();

    // `menuTemplate` with "%1" replaced by a blank and the argument (its "&"
    // doubled), or by nothing for an empty argument; a template without
    // "%1" as it is.
    static QString fillMenuText(const QString &menuTemplate, const QString &argument);

public Q_SLOTS:
    // Slots as in the Qt 3 action, so that connections by signature reach
    // these rather than QAction's.
    virtual void setOn(bool on);
    // Emits enableChanged() when the state changes, and only then.
    virtual void setEnabled(bool enabled);
    // Does nothing while disabled; emits activated() unless a toggle command.
    void activate();
    void toolToggled(bool on);
    void objectDestroyed(QObject *object);

Q_SIGNALS:
    void activated();
    void enableChanged();

private:
    void init(const char *name, bool toggle);
    void initWithTexts(const QString &text, const QString &menuText, const QKeySequence &key);
    void loadGuiStrings(const char *name);
    void wireButton(QToolButton *button);
    bool addToStrip(WidgetStrip *strip);
    void addToPanel(FluentPanel *panel);
    // Lists the button, reports it and wires the shift command to it.
    void registerButton(QToolButton *button, QWidget *container);
    void giveFocusToEnclosingWindow(QObject *origin);

    QPointer<StudioAction> m_shiftAction;
    QString m_menuTextTemplate;
    QString m_menuTextArgument;
    int m_alternateAccelId = 0;
    int m_index = -1;
    bool m_focusOwnerOnActivate = false;
    QKeySequence m_alternateAccel;
    ToolButtonList m_buttons;
    QString m_badge;
    QString m_ownToolTip;
    bool m_updatingButtons = false;
};

// A command whose activation is passed on as deferredActivated() only when no
// nested event loop (a modal dialog, a popup menu) runs; otherwise it is
// retried from the event loop until the nested loops have ended.
class DeferredStudioAction : public StudioAction
{
    Q_OBJECT

public:
    DeferredStudioAction(QObject *parent, const char *name, bool toggle = false);
    DeferredStudioAction(const QIcon &icon, QObject *parent, const char *name, bool toggle = false);
    DeferredStudioAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                         QObject *parent, const char *name, bool toggle = false);
    DeferredStudioAction(const QString &text, const QString &menuText, const QKeySequence &key, QObject *parent,
                         const char *name, bool toggle = false);
    DeferredStudioAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                         const QKeySequence &alternateKey, QObject *parent, const char *name,
                         bool toggle = false);
    DeferredStudioAction(const QString &text, const QString &menuText, const QKeySequence &key,
                         const QKeySequence &alternateKey, QObject *parent, const char *name,
                         bool toggle = false);

public Q_SLOTS:
    void onActivated();

Q_SIGNALS:
    void deferredActivated();

private:
    void connectActivation();
};

// The commands that show and hide windows; no behaviour of their own.
class StudioWindowToggleAction : public StudioAction
{
public:
    StudioWindowToggleAction(QObject *parent, const char *name);
};

// The short text of a command followed, when it has a key, by " (", the key
// as portable text and ")". Empty for no action.
QString actionTextWithShortcut(const QAction *action);
// An IDE link that activates the named command, showing its text and key.
QString actionLink(QObject *action);
