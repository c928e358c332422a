#include "debugger/host/tools/hostprocesslistmodel.h"

#include <QDir>
#include <QFile>

namespace {

// Small files of the process file system; a process may end while it is
// read, which leaves the text empty.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(4096);
}

QString processName(const QString &folder)
{
    QByteArray name = readSmallFile(folder + QStringLiteral("/comm"));
    // The kernel ends the name with one line feed; any other belongs to it.
    if (name.endsWith('\n'))
        name.chop(1);
    if (!name.isEmpty())
        return QString::fromUtf8(name);
    const QByteArray commandLine = readSmallFile(folder + QStringLiteral("/cmdline"));
    const qsizetype end = commandLine.indexOf('\0');
    return QString::fromUtf8(end < 0 ? commandLine : commandLine.left(end));
}

bool isProcessId(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

HostProcessListModel::HostProcessListModel(QObject *parent, const QString &processRoot)
    : QAbstractTableModel(parent), m_processRoot(processRoot)
{
}

void HostProcessListModel::refresh()
{
    beginResetModel();
    m_entries = readProcesses(m_processRoot);
    endResetModel();
}

bool HostProcessListModel::matchesFilter(const QString &name, const QString &filter)
{
    return filter.isEmpty() || name.contains(filter, Qt::CaseInsensitive);
}

QList<HostProcessEntry> HostProcessListModel::readProcesses(const QString &processRoot)
{
    QList<HostProcessEntry> entries;
    const QDir root(processRoot);
    for (const QString &id : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isProcessId(id))
            continue;
        const QString folder = root.filePath(id);
        const QString name = processName(folder);
        if (name.isEmpty() && !QFileInfo::exists(folder))
            continue; // ended meanwhile
        entries.append({id, name});
    }
    return entries;
}

int HostProcessListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int HostProcessListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HostProcessListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size() || role != Qt::DisplayRole)
        return QVariant();
    const HostProcessEntry &entry = m_entries.at(index.row());
    return index.column() == IdColumn ? entry.id : entry.name;
}

QVariant HostProcessListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == IdColumn)
        return QStringLiteral("ID");
    return section == NameColumn ? QVariant(QStringLiteral("Process")) : QVariant();
}
