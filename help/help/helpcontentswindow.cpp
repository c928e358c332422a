#include "help/help/helpcontentswindow.h"

#include "help/help/helpindexreader.h"
#include "help/historymanager.h"
#include "support/bookmark.h"
#include "support/gui/guihost.h"

#include <QBoxLayout>
#include <QPointer>
#include <QStackedWidget>

namespace {

QPointer<HelpContentsWindow> &theWindow()
{
    static QPointer<HelpContentsWindow> window;
    return window;
}

} // namespace

HelpContentsWindow::HelpContentsWindow(const QString &title, const QIcon &icon, const char *windowName,
                                       QWidget *parent, const char *objectName)
    : StudioDockWindow(title, icon, windowName, parent, objectName),
      m_stack(new QStackedWidget(this)),
      m_contents(new ContentsListView(m_stack, "help-contents")),
      m_searchList(new HelpSearchList(m_stack, "help-search-results")),
      m_index(std::make_unique<HelpIndexList>(*m_contents))
{
    boxLayout()->addWidget(m_stack, 100);
    m_stack->addWidget(m_contents);
    m_stack->addWidget(m_searchList);
    m_searchList->setEmptyMessage(tr("No results"), 0, 0.0);
    m_stack->setCurrentWidget(m_contents);
    setFocusProxy(m_contents);
    theWindow() = this;
}

HelpContentsWindow::~HelpContentsWindow()
{
    // The word index's pages look entries up in the view: they go first.
    m_index.reset();
}

HelpContentsWindow *HelpContentsWindow::instance()
{
    return theWindow().data();
}

bool HelpContentsWindow::showsSearchList() const
{
    return m_stack->currentWidget() == m_searchList;
}

void HelpContentsWindow::readIndex(HelpIndexReader &reader, ContentsListViewItem *parent, const QString &directory)
{
    m_contents->readContents(reader, parent, directory);
    m_index->read(reader);
}

void HelpContentsWindow::clearContents()
{
    m_contents->clear();
    m_index->clear();
}

ContentsListViewItem *HelpContentsWindow::itemForUrl(const QString &url) const
{
    return m_contents->itemForUrl(normaliseHelpUrl(url));
}

bool HelpContentsWindow::hasItemForUrl(const QString &url) const
{
    return m_contents->itemForUrl(url) != nullptr;
}

QStringList HelpContentsWindow::itemPath(QTreeWidgetItem *item)
{
    QStringList path;
    for (QTreeWidgetItem *at = item; at; at = at->parent()) {
        auto *entry = dynamic_cast<ContentsListViewItem *>(at);
        path.prepend(entry ? entry->url(true) : at->text(1));
        path.prepend(at->text(0));
    }
    return path;
}

void HelpContentsWindow::doSearch(const QString &text)
{
    const QStringList words = splitSearchWords(text);
    if (words.isEmpty()) {
        m_stack->setCurrentWidget(m_contents);
        return;
    }
    m_searchList->clear();
    for (const QString &word : words) {
        if (HelpIndexWord *record = m_index->find(word))
            record->addResults(m_searchList->results(), *m_contents);
    }
    m_searchList->showResults();
    if (QTreeWidgetItem *first = m_searchList->topLevelItemCount() ? m_searchList->topLevelItem(0) : nullptr)
        first->setSelected(true);
    m_stack->setCurrentWidget(m_searchList);
}

void HelpContentsWindow::search(const QString &text, HistoryManager *results)
{
    if (!results)
        return;
    const QString wanted = text.toLower();
    QList<ContentsListViewItem *> entries;
    m_contents->collectItems(m_contents->topLevelItemCount() ? m_contents->topLevelItem(0) : nullptr, entries);
    for (ContentsListViewItem *entry : std::as_const(entries)) {
        const QString url = entry->url(true);
        if (url.isEmpty() || !entry->title().toLower().contains(wanted))
            continue;
        QString title = entry->title();
        qsizetype skip = 0;
        while (skip < title.size() && (title.at(skip).isDigit() && title.at(skip).unicode() < 128
                                       || title.at(skip) == QLatin1Char('.')))
            ++skip;
        title = title.mid(skip).simplified();
        Bookmark record(url, -1, -1, title, 1, 0, 0, QStringLiteral("Contents"), 0);
        results->add(record);
    }
}

QString HelpContentsWindow::dockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Help") || perspective == QLatin1String("Standard")
               ? QStringLiteral("*DockRightTop")
               : QStringLiteral("DockRightTop");
}

void HelpContentsWindow::showHelpOnKeyword(const QString &keyword)
{
    GuiHost *host = guiHost();
    if (host)
        host->showWindow(this, true);
    doSearch(keyword.simplified());
    if (showsSearchList() && m_searchList->topLevelItemCount() && host)
        host->openLink(m_searchList->topLevelItem(0)->text(1));
}
