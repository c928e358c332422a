#pragma once

// A command action for ribbon panels, standing on its own beside
// StudioAction: the same texts, keys, shift command and buttons, but no GUI
// strings are read, it is not entered in the object-name dictionary, a menu
// text argument is filled in unchanged ("&" not doubled), its buttons keep
// their own texts, activation does no focus handling, and its second keys
// live in an accelerator of its own.

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

#include "widgets/toolbuttonlist.h"

class QShortcut;
class QToolButton;
class QWidget;

class FluentAction : public QAction
{
    Q_OBJECT

public:
    FluentAction(QObject *parent, const char *name, bool toggle = false);
    FluentAction(const QIcon &icon, QObject *parent, const char *name, bool toggle = false);
    FluentAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                 QObject *parent, const char *name, bool toggle = false);
    FluentAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                 const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle = false);
    FluentAction(const QString &text, const QString &menuText, const QKeySequence &key, QObject *parent,
                 const char *name, bool toggle = false);
    FluentAction(const QString &text, const QString &menuText, const QKeySequence &key,
                 const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle = false);

    virtual void setIconSet(const QIcon &icon);
    virtual void setMenuText(const QString &text);
    virtual void setToolTip(const QString &tip);
    virtual void setAccel(const QKeySequence &key);
    // A ribbon panel gets a 22 x 22 button; menus and tool bars the action.
    virtual bool addTo(QWidget *container);
    // A panel gets a button 24 pixels high with its text beside the icon;
    // anything else goes to addTo.
    bool addToPanel(QWidget *container);
    virtual void addedTo(QWidget *actionWidget, QWidget *container);

    QString menuTextTemplate() const { return m_menuTextTemplate; }
    void setMenuTextArgument(const QString &argument);
    QString menuTextArgument() const { return m_menuTextArgument; }

    // The second key, in the accelerator of these actions (not the one of
    // StudioAction).
    void setAlternateAccel(const QKeySequence &key);
    QKeySequence alternateAccel() const { return m_alternateAccel; }
    int alternateAccelId() const { return m_alternateAccelId; }

    void setShiftAction(FluentAction *action) { m_shiftAction = action; }
    FluentAction *shiftAction() const { return m_shiftAction; }
    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

    QList<QToolButton *> buttons() const;
    // Enabled, checkable, checked and icon and tool tip; texts stay.
    void updateButtons();

    // "%1" of the template replaced by a blank and the argument as it is, or
    // by nothing for an empty argument.
    static QString fillMenuText(const QString &menuTemplate, const QString &argument);

public Q_SLOTS:
    virtual void setOn(bool on);
    virtual void setEnabled(bool enabled);
    void activate();
    void toolToggled(bool on);
    void objectDestroyed(QObject *object);

Q_SIGNALS:
    void activated();
    void enableChanged();

private:
    void init(const char *name, bool toggle);
    void initWithTexts(const QString &text, const QString &menuText, const QKeySequence &key);
    void wireButton(QToolButton *button);
    void registerButton(QToolButton *button, QWidget *container);

    QPointer<FluentAction> m_shiftAction;
    QString m_menuTextTemplate;
    QString m_menuTextArgument;
    int m_alternateAccelId = 0;
    int m_index = -1;
    QKeySequence m_alternateAccel;
    QPointer<QShortcut> m_alternateShortcut;
    ToolButtonList m_buttons;
};
