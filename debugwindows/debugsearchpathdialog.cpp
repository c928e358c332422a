/*
 * Collects two search path lists, a file map and a check box in one dialog. The constructor fills
 * the editors from its arguments, and the getters read the editors' present state, so the dialog
 * keeps no settings of its own beside them. The getters do not look at how the dialog was closed:
 * a caller that wants to honour Cancel has to check the result first.
 */
#include "debugwindows/debugsearchpathdialog.h"

#include "widgets/controls/studioframe.h"
#include "widgets/inputs/pathlistedit.h"
#include "widgets/inputs/pathmapedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int okButton = 0x2101;
constexpr int cancelButton = 0x4202;

QPathListEdit *pathEditor(QWidget *parent, const QString &label, const QStringList &paths)
{
    auto *editor = new QPathListEdit(parent);
    editor->setLabel(label);
    editor->setPaths(paths);
    return editor;
}

} // namespace

DebugSearchPathDialog::DebugSearchPathDialog(const QStringList &globalPath, const QStringList &sessionPath,
                                             const DebugSearchFileMap &fileMap, bool useMatchingRootDirectories,
                                             QWidget *parent, const char *name)
    : StudioDialog(parent, name, true, "Debug Search Dialog", QSize(630, 480))
{
    setCaption(QStringLiteral("Debug Search Paths"));
    addTitle(QStringLiteral("Debug Search Paths"));
    StudioFrame *frame = mainFrame();
    frame->setBackgroundRole(QPalette::Base);
    // The background role only shows when the frame fills its own background.
    frame->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);

    m_global = pathEditor(frame, QStringLiteral("&Global Search Path:"), globalPath);
    layout->addWidget(m_global);
    layout->addSpacing(20);
    m_session = pathEditor(frame, QStringLiteral("Project &Session Search Path:"), sessionPath);
    layout->addWidget(m_session);
    layout->addSpacing(20);

    auto *mapLabel = new QLabel(QStringLiteral("Project Session File &Map:"), frame);
    layout->addWidget(mapLabel);
    layout->addSpacing(1);
    m_map = new PathMapEdit(fileMap, frame);
    m_map->setFrameShape(QFrame::Box);
    m_map->setLineWidth(1);
    // The shortcut marked by & in a label's text needs a buddy to move the focus to.
    mapLabel->setBuddy(m_map);
    // The map alone has a stretch factor, so extra height goes to it rather than to the path
    // editors.
    layout->addWidget(m_map, 1);

    StudioFrame *buttons = buttonFrame();
    setButtons(okButton, cancelButton, 0, 300);
    m_matchingRoots = new QCheckBox(QStringLiteral("Use matching root directories"), buttons);
    m_matchingRoots->setChecked(useMatchingRootDirectories);
    // The spacing goes in at index 0 and the check box at index 1, so both stand before whatever
    // the row already holds. If the button frame has no box layout, the cast gives null and the
    // check box gets a row of its own under the map; adding that row to the main frame's layout
    // also moves the check box to that frame.
    if (auto *row = qobject_cast<QBoxLayout *>(buttons->layout())) {
        row->insertSpacing(0, 8);
        row->insertWidget(1, m_matchingRoots);
    } else {
        auto *own = new QHBoxLayout;
        own->setContentsMargins(8, 8, 8, 8);
        own->setSpacing(8);
        own->addSpacing(8);
        own->addWidget(m_matchingRoots);
        own->addStretch(100);
        layout->addLayout(own);
    }
    m_global->editor()->setFocus(Qt::OtherFocusReason);
}

QStringList DebugSearchPathDialog::globalSearchPath() const
{
    return m_global->paths();
}

QStringList DebugSearchPathDialog::sessionSearchPath() const
{
    return m_session->paths();
}

// Returns a reference, not a copy, so a caller that needs the map after the dialog is gone must
// copy it first.
const DebugSearchFileMap &DebugSearchPathDialog::fileMap() const
{
    return m_map->map();
}

bool DebugSearchPathDialog::useMatchingRootDirectories() const
{
    return m_matchingRoots->isChecked();
}
