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
// checked. QAction's setters are not virtual, so this class (with its base
// CommandAction) declares its own virtual setIconSet, setMenuText,
// setToolTip, setAccel, addTo, setOn and setEnabled, and the framework calls
// those.
//
// activated() is the command's own signal, emitted by activate(): menus and
// the primary key reach it through QAction::triggered, buttons through their
// clicked(), the second key directly. A toggle command emits nothing: its
// state changes arrive through toggled(). Nothing fires a command through
// QAction::trigger(), which would toggle it.

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPixmap>
#include <QString>

#include "widgets/actions/commandaction.h"

class FluentPanel;
class QToolButton;
class QWidget;
class WidgetStrip;

class StudioAction : public CommandAction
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

    // Stores the template; "%1" in it is filled with the menu-text argument.
    virtual void setMenuText(const QString &text);
    virtual void setToolTip(const QString &tip);
    // Menus and tool bars get the command itself, a menu bar a small button;
    // false for a container this class cannot serve.
    virtual bool addTo(QWidget *container);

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

    // The command that a Shift- or Control-click on a strip button fires.
    void setShiftAction(StudioAction *action) { m_shiftAction = action; }
    StudioAction *shiftAction() const { return static_cast<StudioAction *>(m_shiftAction.data()); }
    // On activation from inside a dock window or window group, that window
    // takes the focus first.
    void setFocusOwnerOnActivate() { m_focusOwnerOnActivate = true; }
    bool focusOwnerOnActivate() const { return m_focusOwnerOnActivate; }

    // The tool tip the buttons show: the one set, else the short text with
    // the key in brackets.
    QString toolTipText() const;
    // A button of the command in `container`; null without a container or
    // for a container that takes no button (the command is then added to it
    // through addTo).
    QToolButton *createToolButton(QWidget *container, bool big);

    // `menuTemplate` with "%1" replaced by a blank and the argument (its "&"
    // doubled), or by nothing for an empty argument; a template without
    // "%1" as it is.
    static QString fillMenuText(const QString &menuTemplate, const QString &argument)
    {
        return fillMenuTemplate(menuTemplate, argument, true);
    }

protected:
    void aboutToActivate(QObject *origin) override;
    // A disabled toggle command shows unchecked yet stays on; buttons show
    // the short text and toolTipText().
    void showStateOn(QToolButton *button) override;

private:
    void init(const char *name, bool toggle);
    void loadGuiStrings(const char *name);
    bool addToStrip(WidgetStrip *strip);
    void giveFocusToEnclosingWindow(QObject *origin);

    bool m_focusOwnerOnActivate = false;
    QString m_badge;
    QString m_ownToolTip;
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
