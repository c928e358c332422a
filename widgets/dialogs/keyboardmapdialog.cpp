#include "widgets/dialogs/keyboardmapdialog.h"

#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "support/texthelpers.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studioframe.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>

namespace {

// The commands of the table: the StudioActions among its parent's children,
// in creation order (members of exclusive groups are the groups' children).
QList<StudioAction *> tableCommands()
{
    QList<StudioAction *> commands;
    const Actions *table = Actions::current();
    if (!table || !table->parent())
        return commands;
    for (QObject *child : table->parent()->children()) {
        if (auto *command = qobject_cast<StudioAction *>(child))
            commands.append(command);
    }
    return commands;
}

bool listedInMap(const StudioAction *command)
{
    const QString name = command->objectName();
    return !name.isEmpty() && name != QStringLiteral("unnamed") && !name.startsWith(QLatin1Char('('));
}

} // namespace

KeyboardMapDialog::KeyboardMapDialog(QWidget *parent)
    : StudioDialog(parent, nullptr, true, "Keyboard Map Dialog", QSize(700, 450))
{
    setMinimumSize(700, 450);
    setWindowTitle(tr("Keyboard Map"));

    auto *mainLayout = new QHBoxLayout(mainFrame());
    mainLayout->setContentsMargins(8, 8, 8, 8);
    mainLayout->setSpacing(6);
    m_listView = new StudioListView(mainFrame(), "keyboard-map-listview:flat");
    m_listView->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_listView->setLineWidth(1);
    m_listView->addColumn(tr("Command"), 220);
    m_listView->addColumn(tr("Menu"), 170);
    m_listView->addColumn(tr("Keys"), 120);
    m_listView->addColumn(tr("Description"));
    m_listView->header()->setStretchLastSection(true);
    m_listView->header()->setSortIndicatorShown(true);
    m_listView->setSorting(0);
    m_listView->setAllColumnsShowFocus(true);
    mainLayout->addWidget(m_listView);

    auto *buttonLayout = new QHBoxLayout(buttonFrame());
    buttonLayout->setContentsMargins(8, 8, 8, 8);
    buttonLayout->setSpacing(5);
    buttonLayout->addStretch();
    m_reportButton = new QPushButton(tr("Report"), buttonFrame());
    m_reportButton->setAutoDefault(false);
    buttonLayout->addWidget(m_reportButton);
    m_closeButton = new QPushButton(tr("Close"), buttonFrame());
    m_closeButton->setDefault(true);
    m_closeButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    buttonLayout->addWidget(m_closeButton);
    connect(m_reportButton, &QPushButton::clicked, this, &KeyboardMapDialog::generateReport);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    fillList();
}

void KeyboardMapDialog::fillList()
{
    for (StudioAction *command : tableCommands()) {
        if (!listedInMap(command))
            continue;
        const QString name = QStringLiteral("  ") + command->objectName();
        const QString menu = GUIBuilder::menuPath(command);
        const QString description = command->statusTip();
        const auto addRow = [&](const QKeySequence &key) {
            new StudioListViewItem(m_listView, m_listView->firstChild(), name, menu,
                                   key.toString(QKeySequence::NativeText), description);
        };
        if (!command->alternateAccel().isEmpty())
            addRow(command->alternateAccel());
        addRow(command->shortcut());
    }
}

QString KeyboardMapDialog::reportText()
{
    QString report;
    for (StudioAction *command : tableCommands()) {
        const QString name = command->objectName();
        if (name == QStringLiteral("unnamed") && command->statusTip().isEmpty())
            continue;
        report += QStringLiteral("<item name=\"") + name + QStringLiteral("\">\n");
        report += QStringLiteral("  <menu>") + htmlEscape(command->menuTextTemplate()) + QStringLiteral("</menu>\n");
        report += QStringLiteral("  <text>") + htmlEscape(command->iconText()) + QStringLiteral("</text>\n");
        report += QStringLiteral("  <tip>") + htmlEscape(command->statusTip()) + QStringLiteral("</tip>\n");
        report += QStringLiteral("</item>\n");
    }
    return report;
}

void KeyboardMapDialog::generateReport()
{
    QGuiApplication::clipboard()->setText(reportText());
}
