#pragma once

#include "debugger/host/tools/hostprocesschooser.h"

#include <QDialog>
#include <QString>

class HostProcessListModel;
class QPushButton;
class QTableWidget;
class SearchBox;

// Lets the user choose a running process of this computer for the debugger
// to attach to. The caller sets the title, may preset the filter, runs the
// dialog and on acceptance reads the chosen id. As a HostProcessChooser it
// does all of that itself for the attach command.
class HostProcessesDialog : public QDialog, public HostProcessChooser
{
    Q_OBJECT

public:
    // `processRoot` is where the process list is read (see
    // HostProcessListModel); the table is filled once here.
    explicit HostProcessesDialog(QWidget *parent = nullptr, const QString &processRoot = QStringLiteral("/proc"));

    void setFilter(const QString &text);
    QString selectedProcessId() const { return m_selectedProcessId; }

    // Refreshes, presets the filter, runs the dialog modally: the chosen id,
    // or nothing when cancelled.
    std::optional<qint64> choose(const QString &filter) override;

    QTableWidget *processTable() const { return m_processTable; }
    QPushButton *attachButton() const { return m_attachButton; }

public Q_SLOTS:
    void refreshClicked();
    void attachClicked();
    void tableDoubleClicked(int row, int column);
    void applyFilter(const QString &text);
    void updateAttachButton();

private:
    QLayout *createFilterRow();
    QWidget *createProcessGroup();
    QLayout *createButtonRow();
    void setUpTable();
    void refill();

    HostProcessListModel *m_processes;
    QTableWidget *m_processTable;
    SearchBox *m_filterBox;
    QPushButton *m_attachButton;
    QString m_selectedProcessId;
};
