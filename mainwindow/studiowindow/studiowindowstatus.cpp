// Commands and widgets the constructor makes outside the GUI definition:
// the insert-hard-tab command, the initial enabled states and the status
// bar with its permanent fields.

#include "mainwindow/studiowindow/studiowindow.h"

#include "icons/images.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/statereasons.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/widgethelpers.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/controls/studiostatusbar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace {

constexpr Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

int fieldWidth(const QFontMetrics &metrics, const QString &text)
{
    return static_cast<int>(std::ceil(textWidth(metrics, text)));
}

// Rounds once, after multiplying, so the rounding error stays below one pixel: ten characters of
// 7.25 give 73, not the 80 that rounding each one first would give.
int repeatedWidth(const QFontMetrics &metrics, QChar character, int count)
{
    return static_cast<int>(std::ceil(charWidth(metrics, character) * count));
}

} // namespace

void StudioWindow::createInsertHardTab()
{
    m_insertHardTab = new StudioAction(QStringLiteral("Insert Hard Tab"), QStringLiteral("Insert Hard &Tab"),
                                       QKeySequence(), this, "EditInsertHardTab");
    // The constructor takes single-chord keys only: the two-key sequence
    // is set on the command itself, which the window carries.
    m_insertHardTab->setShortcut(QKeySequence(QKeyCombination(Qt::CTRL, Qt::Key_Q).toCombined(), Qt::Key_Tab));
    // Qt matches an action's shortcut only through widgets the action was added to, so this lets
    // the key sequence work without a menu or tool bar entry.
    addAction(m_insertHardTab);
    m_insertHardTab->setStatusTip(QStringLiteral("Insert a hard tab at the cursor position."));
    // The leading 1 is the prefix Qt's SLOT() macro puts before a slot signature. The slot is
    // named in a plain string, so the compiler does not notice when it is renamed.
    auto *proxy = new ProxyAction(this, "1insertHardTab()");
    connect(m_insertHardTab, &QAction::triggered, proxy, &ProxyAction::activated);
}

void StudioWindow::setInitialEnabledStates()
{
    enableCommand("JavaScriptStopScript", false, QLatin1String(statereason::noScriptRunning));
    // The refresh gives these their reasons as soon as it runs.
    for (const char *name : {"EditUndo", "EditRedo", "EditUndoAll", "EditRedoAll"}) {
        // A name the table does not hold is skipped.
        if (QAction *command = commandTable->findCommand(QLatin1String(name)))
            command->setEnabled(false);
    }
}

// The fields are made even when the setting hides the bar, because the state code finds them
// through m_statusFields whether or not they can be seen.
void StudioWindow::createStatusBar()
{
    createStatusFields();
    const bool shown = environmentSettingOn(QStringLiteral("Environment/Status Bar"));
    if (QAction *toggle = commandTable->findCommand(QStringLiteral("ToggleStatusBar"))) {
        toggle->setCheckable(true);
        toggle->setChecked(shown);
    }
    m_statusBar->setVisible(shown);
}

// The object names are lookup keys: setBuildErrorCounts and setState search m_statusFields for
// "BuildResults", updateTargetFrame for "TargetStatus". Renaming a field here silently stops its
// updates.
void StudioWindow::createStatusFields()
{
    const QFontMetrics metrics(font());
    auto *target = new TextIconLabel(m_statusBar, "TargetStatus");
    target->setAlignment(leftCentred);
    if (QPixmap *icon = targetDisconnectedPixmap())
        target->setPixmap(0, *icon);
    auto *secondIcon = new TextIconLabel(m_statusBar, "SecondIcon");
    secondIcon->setAlignment(leftCentred);
    // An explicitly hidden child stays hidden when its parent is shown, so this field does not
    // appear along with the bar.
    secondIcon->hide();
    auto *buildResults = new TextIconLabel(m_statusBar, "BuildResults");
    buildResults->setAlignment(leftCentred);
    auto *progress = new StudioProgressBar(m_statusBar);
    progress->setObjectName(QStringLiteral("Progress"));
    progress->setMaximumWidth(repeatedWidth(metrics, QLatin1Char('T'), 10));
    progress->hide();
    auto *insertMode = new QLabel(QStringLiteral("INS"), m_statusBar);
    insertMode->setObjectName(QStringLiteral("InsertMode"));
    insertMode->setAlignment(centred);
    // Measured from OVR with its spaces rather than from the INS shown first, so the field keeps
    // one width when the text changes.
    insertMode->setFixedWidth(fieldWidth(metrics, QStringLiteral(" OVR ")));
    auto *writeMode = new QLabel(m_statusBar);
    writeMode->setObjectName(QStringLiteral("WriteMode"));
    writeMode->setAlignment(centred);
    writeMode->setFixedWidth(fieldWidth(metrics, QStringLiteral(" R+W ")));
    auto *caret = new TextIconLabel(m_statusBar, "CaretPosition");
    caret->setFixedWidth(repeatedWidth(metrics, QLatin1Char('0'), 17));
    auto *clock = new QLabel(QStringLiteral("00:00"), m_statusBar);
    clock->setObjectName(QStringLiteral("Clock"));
    clock->setAlignment(centred);
    clock->setFixedWidth(repeatedWidth(metrics, QLatin1Char('0'), 6));
    // The list order is the left-to-right order in the bar, since the loop below adds the fields
    // in turn; the update badges follow the clock.
    m_statusFields = {target, secondIcon, buildResults, progress, insertMode, writeMode, caret, clock};
    // The update badges, registered by the package manager; a plain label
    // named after one holds its place when none is registered.
    for (const QString &className : {QStringLiteral("ReleaseUpdateIcon"), QStringLiteral("PackageUpdateIcon")}) {
        // The cast also gives null when the created object is no widget, so that case gets the
        // plain label too.
        auto *icon = qobject_cast<QWidget *>(LaterObjects::instance().create(className, m_statusBar));
        if (!icon) {
            icon = new QLabel(m_statusBar);
            icon->setObjectName(className);
        }
        m_statusFields.append(icon);
    }
    for (QWidget *field : std::as_const(m_statusFields))
        m_statusBar->addPermanentWidget(field, 0);
    // Needs the filled m_statusFields, where it looks up the build field; before that it would set
    // the counts and return without touching the label. Zeros leave all three cells empty.
    setBuildErrorCounts(0, 0, 0);
}
