#pragma once

#include "target/jtagdevicerows.h"
#include "widgets/dialogs/studiodialog.h"

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class StudioListView;
class TargetJTAGInterface;

// The devices of a target's JTAG scan chain, scanned when the dialog is
// made, one row each in chain order. "Connect" chooses the current row's
// device; it is enabled only for a device the JTAG side supports while a
// project is active.
class ExploreTargetDialog : public StudioDialog
{
    Q_OBJECT

public:
    // Scans the chain; throws what the scan throws. The JTAG side is not
    // owned.
    ExploreTargetDialog(QWidget *parent, TargetJTAGInterface *jtag);

    StudioListView *list() const { return m_list; }
    QPushButton *connectButton() const;
    int deviceCount() const { return int(m_devices.size()); }
    int totalIRLength() const { return m_totalIRLength; }
    QStringList headerTexts() const;
    // The place of the current row's device; none without a device row.
    std::optional<JTAGChainPosition> chosenPosition() const;

public Q_SLOTS:
    void selectionChanged();

private:
    int currentDevice() const;

    TargetJTAGInterface *m_jtag;
    std::vector<JTAGDeviceInfo> m_devices;
    int m_totalIRLength = 0;
    StudioListView *m_list = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_lengthLabel = nullptr;
};
