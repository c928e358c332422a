#pragma once

// A command shown in widget strips (and tool bars) as a combo box. A hidden
// master combo box holds the items and the current index; every strip gets a
// combo box of its own filled from the master, and every change of items,
// current item, hint or empty text goes to all of them. A choice in any of
// them is reported as activated(int).

#include "widgets/actions/studioaction.h"

#include <QList>
#include <QString>

class StudioComboBox;
class StudioLinearGradient;

class StudioComboAction : public StudioAction
{
    Q_OBJECT

public:
    StudioComboAction(QObject *parent, const char *name);
    StudioComboAction(const QIcon &icon, QObject *parent, const char *name);
    StudioComboAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                      QObject *parent, const char *name);
    StudioComboAction(const QString &text, const QString &menuText, const QKeySequence &key, QObject *parent,
                      const char *name);
    // Deletes the master; strip combo boxes belong to their strips.
    ~StudioComboAction() override;

    void setToolTip(const QString &tip) override;
    // A widget strip or a QToolBar gets a combo box; anything else nothing.
    bool addTo(QWidget *container) override;
    // Shows the strip combo boxes, never the master; hides all.
    virtual void setVisible(bool visible);

    virtual void clear();
    virtual void insertItem(const QString &text);
    // Emits nothing.
    virtual void setCurrentItem(int index);
    virtual void removeItem(int index);
    int count() const;

    void setHint(const QString &text);
    void setEmptyText(const QString &text);
    void setEmptyText(const QString &text, const StudioLinearGradient &gradient);
    // For combo boxes made afterwards.
    void setStretch(int stretch) { m_stretch = stretch; }
    void setMinimumWidth(int width) { m_minimumWidth = width; }

    StudioComboBox *master() const { return m_master; }
    // The master first, then the strip boxes in the order made.
    QList<StudioComboBox *> combos() const { return m_combos; }

public Q_SLOTS:
    void comboDestroyed();

Q_SIGNALS:
    void activated(int index);

private:
    void makeMaster();
    StudioComboBox *createCombo(QWidget *parent, const QString &name);
    void copyMasterInto(StudioComboBox *combo);

    QList<StudioComboBox *> m_combos;
    StudioComboBox *m_master = nullptr;
    int m_stretch = 100;
    int m_minimumWidth = 220;
};
