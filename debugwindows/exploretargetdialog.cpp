/*
 * Scans a JTAG chain once, during construction, and lists the devices found so that one can be
 * chosen for connecting. Each row stores its index into m_devices; currentDevice turns the current
 * row back into a checked index, and both chosenPosition and the state of the Connect button rest
 * on that. The list and the total length stay as the scan left them while the dialog is used.
 */
#include "debugwindows/exploretargetdialog.h"

#include "debugwindows/debugwindowhost.h"
#include "target/jtaginterface.h"
#include "widgets/controls/studioframe.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A device row remembers the device's place in the dialog's list, never a
// pointer into it: the list may be refilled while a nested event loop runs.
constexpr int deviceIndexRole = Qt::UserRole + 1;

} // namespace

ExploreTargetDialog::ExploreTargetDialog(QWidget *parent, TargetJTAGInterface *jtag)
    : StudioDialog(parent, "ExploreTargetDialog", true), m_jtag(jtag)
{
    setCaption(QStringLiteral("Explore Target Dialog"));
    setCaption(QStringLiteral("Devices"));
    m_jtag->selectDevice(0, 0, 0, 0);
    // The scan fills m_devices and m_totalIRLength, from which the labels and rows below are made,
    // so it has to come before them.
    m_jtag->exploreScanChain(m_devices, m_totalIRLength);

    auto *header = new QVBoxLayout(headerFrame());
    header->setContentsMargins(8, 8, 8, 8);
    header->setSpacing(6);
    m_countLabel = new QLabel(jtagDeviceCountText(deviceCount()), headerFrame());
    m_lengthLabel = new QLabel(jtagTotalIRLengthText(m_totalIRLength), headerFrame());
    header->addWidget(m_countLabel);
    header->addWidget(m_lengthLabel);

    auto *body = new QVBoxLayout(mainFrame());
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(6);
    m_list = new StudioListView(mainFrame());
    m_list->setObjectName(QStringLiteral("devices"));
    for (const QString &title : jtagDeviceColumnTitles())
        m_list->addColumn(title);
    // With sorting off and each row inserted after the previous one, the rows keep the order of
    // the chain.
    m_list->setSorting(-1);
    m_list->setAllColumnsShowFocus(true);
    m_list->setRootIsDecorated(false);
    body->addWidget(m_list);
    QTreeWidgetItem *after = nullptr;
    for (int i = 0; i < deviceCount(); ++i) {
        auto *row = new StudioListViewItem(m_list, after);
        const QStringList texts = jtagDeviceRowTexts(m_devices, m_totalIRLength, i);
        for (int column = 0; column < texts.size(); ++column)
            row->setText(column, texts.at(column));
        row->setData(0, deviceIndexRole, i);
        after = row;
    }
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ExploreTargetDialog::selectionChanged);
    // The current row can change without the selection changing, and chosenPosition goes by the
    // current row, so both signals are followed.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &ExploreTargetDialog::selectionChanged);

    setButtons(Ok | NotAutoDefault | Accepts, Cancel | EscapeButton | NotAutoDefault | Rejects);
    if (QPushButton *ok = connectButton()) {
        ok->setText(QStringLiteral("Connect"));
        // Return must not start a connection by itself, so Connect is neither default nor
        // auto-default. It stays disabled until selectionChanged accepts a row.
        ok->setDefault(false);
        ok->setAutoDefault(false);
        ok->setEnabled(false);
    }
    resize(760, 300);
}

QPushButton *ExploreTargetDialog::connectButton() const
{
    return buttonAt(0);
}

QStringList ExploreTargetDialog::headerTexts() const
{
    return {m_countLabel->text(), m_lengthLabel->text()};
}

int ExploreTargetDialog::currentDevice() const
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return -1;
    bool ok = false;
    const int index = row->data(0, deviceIndexRole).toInt(&ok);
    // A row without a stored index fails the conversion, and an index outside the list is refused:
    // with three devices 0 to 2 pass and 3 gives -1.
    return ok && index >= 0 && index < deviceCount() ? index : -1;
}

std::optional<JTAGChainPosition> ExploreTargetDialog::chosenPosition() const
{
    const int index = currentDevice();
    if (index < 0)
        return std::nullopt;
    return jtagChainPosition(m_devices, m_totalIRLength, index);
}

void ExploreTargetDialog::selectionChanged()
{
    const int index = currentDevice();
    // The index test comes first and short-circuits, so -1 never reaches the vector.
    const bool supported = index >= 0 && m_jtag->isSupportedDevice(m_devices[size_t(index)].type);
    if (QPushButton *ok = connectButton())
        ok->setEnabled(supported && debugWindowHost()->activeProject());
}
