/*
 * Narrows the rows of the Targets window by typed text and connects the one chosen. A match
 * carries only a row number, so the click handler collects the rows again and looks the number up.
 * Both sides must therefore use targetRows(), whose filtering and order give the number its
 * meaning.
 */
#include "debugwindows/targetconnectionchooser.h"

#include "debugwindows/debugwindowhost.h"
#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "target/targetinterface.h"
#include "widgets/inputs/searchbox.h"

namespace {

QList<TargetInterfaceListViewItem *> targetRows()
{
    const TargetWindow *window = TargetWindow::instance();
    QList<TargetInterfaceListViewItem *> rows;
    if (!window)
        return rows;
    for (TargetInterfaceListViewItem *row : window->rows()) {
        if (row && row->target())
            rows << row;
    }
    return rows;
}

} // namespace

QList<MatchIterator::Match> ConnectionIterator::matches(const QString &filter)
{
    QList<Match> found;
    const QString wanted = filter.toLower();
    const QList<TargetInterfaceListViewItem *> rows = targetRows();
    for (int index = 0; index < rows.size(); ++index) {
        TargetInterface *target = rows.at(index)->target();
        const QString name = target->name();
        // Case is ignored: "st" is found in "My STLink" at 3, giving the range {3, 2}. An empty
        // filter is found at 0, so all rows match.
        const qsizetype at = name.toLower().indexOf(wanted);
        if (at < 0)
            continue;
        Match match;
        match.text = name;
        match.value = name;
        match.ranges.append({int(at), int(wanted.size())});
        match.icon = rows.at(index)->icon(0).pixmap(16, 16);
        match.index = index;
        if (target->isConnected())
            match.badge = QStringLiteral("Connected");
        found << match;
    }
    return found;
}

ConnectionSelector::ConnectionSelector(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : ChoiceNarrowingWidget(new ConnectionIterator, parent, name, flags, true)
{
    searchBox()->setHintText(QStringLiteral("Search Target Connections"));
    refresh(true);
}

Qt::WindowFlags ConnectionSelector::popupFlags()
{
    return Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint;
}

void ConnectionSelector::itemClicked(QTx::ListBoxItem *item)
{
    const MatchIterator::Match *match = matchOf(item);
    if (!match)
        return;
    // The number is copied before close(), so nothing later depends on the match. The rows may
    // have changed since it was built, hence the range test below.
    const int index = match->index;
    close();
    if (debugWindowHost()->isTargetBusy())
        return;
    const QList<TargetInterfaceListViewItem *> rows = targetRows();
    if (index >= 0 && index < rows.size())
        TargetWindow::instance()->connectTarget(rows.at(index)->target());
}
