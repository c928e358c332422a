#include "editor/companions/windows/previewview.h"

#include "help/helppageview.h"

#include <QLabel>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The page until the web views take over: a text browser that follows no
// link and loads no resource (an image or style sheet named by the page
// shows as missing).
class PreviewTextPage : public QTextBrowser, public HelpPageView
{
public:
    PreviewTextPage(QWidget *parent, PreviewPageHooks hooks) : QTextBrowser(parent), m_hooks(std::move(hooks))
    {
        setObjectName(QStringLiteral("PreviewPage"));
        setOpenLinks(false);
        setOpenExternalLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
            if (m_hooks.linkClicked)
                m_hooks.linkClicked(link.toString());
        });
    }

    void setHtml(const QString &html, const QString &, const QString &address) override
    {
        document()->setBaseUrl(QUrl(address));
        QTextBrowser::setHtml(html);
        if (m_hooks.titleChanged)
            m_hooks.titleChanged(document()->metaInformation(QTextDocument::DocumentTitle));
    }
    void showURL(const QString &, const QString &) override {}
    QWidget *pageWidget() override { return this; }

    QVariant loadResource(int, const QUrl &) override { return QVariant(); }

private:
    PreviewPageHooks m_hooks;
};

} // namespace

HelpPageView *makePreviewPageView(QWidget *parent, PreviewPageHooks hooks)
{
    return new PreviewTextPage(parent, std::move(hooks));
}

PreviewView::PreviewView(QWidget *parent) : QWidget(parent), m_header(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header->setObjectName(QStringLiteral("PreviewHeader"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setContentsMargins(4, 2, 4, 2);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->hide();
    layout->addWidget(m_header);
    PreviewPageHooks hooks;
    // The user's document: every link in it is untrusted.
    hooks.linkClicked = [this](const QString &link) { Q_EMIT linkClicked(link, LinkOrigin::Untrusted); };
    hooks.titleChanged = [this](const QString &title) { pageTitleChanged(title); };
    m_page = makePreviewPageView(this, std::move(hooks));
    layout->addWidget(m_page->pageWidget(), 100);
}

void PreviewView::showHtml(const QString &html, const QString &title, const QString &baseUrl)
{
    m_html = html;
    m_title = title;
    m_header->clear();
    m_header->hide();
    m_page->setHtml(html, title, baseUrl);
    if (!title.isEmpty())
        pageTitleChanged(QString());
}

void PreviewView::pageTitleChanged(const QString &pageTitle)
{
    const QString heading = m_title.isEmpty() ? pageTitle.trimmed() : m_title;
    m_header->setText(heading);
    // The breadcrumb path stays empty: no help contents entry stands for a
    // previewed document.
    m_header->setVisible(!heading.isEmpty());
}

QString PreviewView::heading() const
{
    return m_header->text();
}

bool PreviewView::headerShown() const
{
    return !m_header->isHidden();
}
