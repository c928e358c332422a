#include "editor/companions/windows/previewview.h"

#include "help/help/helpheader.h"
#include "help/webpages.h"

#include <QVBoxLayout>

PreviewView::PreviewView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// The pane is made with the first text to show: the Outline window stands
// in every main window, and its pane alone would load the web engine.
HelpPane &PreviewView::ensurePage()
{
    if (!m_page) {
        m_page = webPages().createHelpView(this, "PreviewPage");
        m_page->setPreviewing(true);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_page, 100);
        // The user's document: every link in it is untrusted.
        connect(m_page, &HelpPane::linkClicked, this,
                [this](const QString &link) { Q_EMIT linkClicked(link, LinkOrigin::Untrusted); });
    }
    return *m_page;
}

void PreviewView::showHtml(const QString &html, const QString &title, const QString &baseUrl)
{
    // A page is loaded only for something to show: the same text again
    // changes nothing, and emptying a page never made would start the web
    // engine for every file the Outline window shows without a preview.
    const bool unchanged = m_loaded && html == m_html && title == m_title && baseUrl == m_baseUrl;
    const bool nothingToClear = !m_loaded && html.isEmpty() && title.isEmpty();
    if (unchanged || nothingToClear)
        return;
    m_loaded = true;
    m_html = html;
    m_title = title;
    m_baseUrl = baseUrl;
    // The breadcrumb path stays empty: no help contents entry stands for a
    // previewed document without an address.
    ensurePage().showHtml(html, title, baseUrl);
}

QString PreviewView::heading() const
{
    return headerShown() ? m_page->title() : QString();
}

bool PreviewView::headerShown() const
{
    return m_page && !m_page->header()->isHidden();
}
