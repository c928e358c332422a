#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// One running process: its id and its name, both as text.
struct HostProcessEntry
{
    QString id;
    QString name;

    bool operator==(const HostProcessEntry &) const = default;
};

// The processes running on this computer, read from the process file
// system: two columns, "ID" and "Process". The name is the kernel's command
// name (PID/comm, which may hold any byte but '/' and NUL, line feeds and
// parentheses included), else the first word of PID/cmdline. The list is
// read afresh by refresh(); processes that end while it is read are left out.
class HostProcessListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { IdColumn = 0, NameColumn = 1, ColumnCount = 2 };

    // `processRoot` is the process file system ("/proc"); another folder
    // of numbered sub-folders serves tests.
    explicit HostProcessListModel(QObject *parent = nullptr, const QString &processRoot = QStringLiteral("/proc"));

    void refresh();
    const QList<HostProcessEntry> &entries() const { return m_entries; }

    // Whether a process of this name is shown under the filter: the filter
    // text anywhere in the name, case ignored; an empty filter shows all.
    static bool matchesFilter(const QString &name, const QString &filter);
    static QList<HostProcessEntry> readProcesses(const QString &processRoot);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString m_processRoot;
    QList<HostProcessEntry> m_entries;
};
