/*
 * Keeps a set of combo boxes alike for one command. Each constructor makes a hidden box without a
 * parent, the master, and addTo() makes further boxes that start as copies of it. m_combos lists
 * the boxes still alive, and setters such as insertItem() and setCurrentItem() loop over it, so a
 * row number means the same item in each. A user's choice travels the other way, as
 * activated(int); nothing here copies it to the other boxes, which setCurrentItem() can do.
 */
#include "widgets/actions/studiocomboaction.h"

#include "framework/docking/widgetstrip.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"

#include <QBoxLayout>
#include <QSignalBlocker>
#include <QToolBar>

StudioComboAction::StudioComboAction(QObject *parent, const char *name)
    : StudioAction(parent, name, false)
{
    makeMaster();
}

StudioComboAction::StudioComboAction(const QIcon &icon, QObject *parent, const char *name)
    : StudioAction(icon, parent, name, false)
{
    makeMaster();
}

StudioComboAction::StudioComboAction(const QString &text, const QIcon &icon, const QString &menuText,
                                     const QKeySequence &key, QObject *parent, const char *name)
    : StudioAction(text, icon, menuText, key, parent, name, false)
{
    makeMaster();
}

StudioComboAction::StudioComboAction(const QString &text, const QString &menuText, const QKeySequence &key,
                                     QObject *parent, const char *name)
    : StudioAction(text, menuText, key, parent, name, false)
{
    makeMaster();
}

StudioComboAction::~StudioComboAction()
{
    // Strip boxes may outlive the action: they must not call back into it.
    for (StudioComboBox *combo : std::as_const(m_combos))
        disconnect(combo, nullptr, this, nullptr);
    // The loop above has also cut the master's destroyed() connection, so comboDestroyed() does
    // not run during this delete.
    delete m_master;
}

void StudioComboAction::makeMaster()
{
    // m_master is still null inside this call, so createCombo() skips the copy, and the master
    // becomes the first entry of m_combos.
    m_master = createCombo(nullptr, QString());
    m_master->hide();
}

StudioComboBox *StudioComboAction::createCombo(QWidget *parent, const QString &name)
{
    const QByteArray latin = name.toLatin1();
    auto *combo = new StudioComboBox(parent, name.isEmpty() ? nullptr : latin.constData());
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setMinimumWidth(m_minimumWidth);
    combo->hide();
    combo->setToolTip(toolTip());
    if (m_master)
        copyMasterInto(combo);
    m_combos.append(combo);
    // Takes the box out of m_combos when its strip or tool bar deletes it; without this the loops
    // would reach a dead pointer.
    connect(combo, &QObject::destroyed, this, &StudioComboAction::comboDestroyed);
    return combo;
}

void StudioComboAction::copyMasterInto(StudioComboBox *combo)
{
    // Adding to an empty box can select row 0 and emit index changes. The master's index is
    // therefore applied after the rows: if it is -1, setCurrentIndex(-1) clears a row 0 that
    // addItem() selected.
    const QSignalBlocker blocker(combo);
    for (int row = 0; row < m_master->count(); ++row)
        combo->addItem(icon(), m_master->itemText(row));
    combo->setCurrentIndex(m_master->currentIndex());
    if (m_master->studioLineEdit() && combo->studioLineEdit())
        combo->studioLineEdit()->setHintText(m_master->studioLineEdit()->hintText());
    if (combo->emptyText() != m_master->emptyText()
        || combo->emptyTextGradient().fill() != m_master->emptyTextGradient().fill()) {
        combo->assignEmptyText(m_master->emptyText(), m_master->emptyTextGradient());
    }
}

void StudioComboAction::comboDestroyed()
{
    QObject *gone = sender();
    if (!gone)
        return;
    // destroyed() is emitted when the StudioComboBox part is already gone, so the boxes are
    // compared by address as QObject and not used.
    m_combos.removeIf([gone](StudioComboBox *combo) { return static_cast<QObject *>(combo) == gone; });
    if (static_cast<QObject *>(m_master) == gone)
        m_master = nullptr;
}

bool StudioComboAction::addTo(QWidget *container)
{
    if (!container)
        return false;
    auto *strip = qobject_cast<WidgetStrip *>(container);
    auto *toolBar = qobject_cast<QToolBar *>(container);
    if (!strip && !toolBar)
        return false;
    StudioComboBox *combo = createCombo(container, objectName() + QStringLiteral(":flat"));
    // QComboBox::activated reports a user's choice alone, so index changes made by
    // setCurrentItem() do not come out as activated(int).
    connect(combo, qOverload<int>(&QComboBox::activated), this, &StudioComboAction::activated);
    if (strip)
        strip->rowLayout()->addWidget(combo, m_stretch);
    else
        toolBar->addWidget(combo);
    combo->show();
    return true;
}

void StudioComboAction::setVisible(bool visible)
{
    QAction::setVisible(visible);
    for (StudioComboBox *combo : std::as_const(m_combos)) {
        // The master has no parent, so show() would open it as a window of its own.
        if (visible && combo != m_master)
            combo->show();
        else if (!visible)
            combo->hide();
    }
}

void StudioComboAction::setToolTip(const QString &tip)
{
    StudioAction::setToolTip(tip);
    for (StudioComboBox *combo : std::as_const(m_combos)) {
        combo->setToolTip(QString());
        combo->setToolTip(tip);
    }
}

void StudioComboAction::clear()
{
    for (StudioComboBox *combo : std::as_const(m_combos)) {
        const QSignalBlocker blocker(combo);
        combo->clear();
    }
}

void StudioComboAction::insertItem(const QString &text)
{
    for (StudioComboBox *combo : std::as_const(m_combos))
        combo->addItem(icon(), text);
}

void StudioComboAction::setCurrentItem(int index)
{
    for (StudioComboBox *combo : std::as_const(m_combos)) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
}

void StudioComboAction::removeItem(int index)
{
    for (StudioComboBox *combo : std::as_const(m_combos)) {
        const QSignalBlocker blocker(combo);
        // Qt ignores an index out of range. With current row 2, removing row 0 leaves the same
        // item current at row 1, and the blocker keeps that shift silent.
        combo->removeItem(index);
    }
}

int StudioComboAction::count() const
{
    return m_master ? m_master->count() : 0;
}

void StudioComboAction::setHint(const QString &text)
{
    for (StudioComboBox *combo : std::as_const(m_combos)) {
        if (StudioLineEdit *line = combo->studioLineEdit())
            line->setHintText(text);
    }
}

void StudioComboAction::setEmptyText(const QString &text)
{
    for (StudioComboBox *combo : std::as_const(m_combos))
        combo->setEmptyText(text);
}

void StudioComboAction::setEmptyText(const QString &text, const StudioLinearGradient &gradient)
{
    for (StudioComboBox *combo : std::as_const(m_combos)) {
        if (combo->emptyText() != text || combo->emptyTextGradient().fill() != gradient.fill())
            combo->assignEmptyText(text, gradient);
    }
}
