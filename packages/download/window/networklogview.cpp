#include "packages/download/window/networklogview.h"

#include "build/buildlog.h"
#include "console/diagnostictextlogwidget.h"
#include "packages/download/window/packageshost.h"

namespace {

// A plain message that is also written to the log's text page.
constexpr int textPageMessage = 0x10000000;

} // namespace

NetworkLogView::NetworkLogView(QWidget *parent) : m_parent(parent)
{
    setNetworkLogSink(this);
}

NetworkLogView::~NetworkLogView()
{
    if (networkLogSink() == this)
        setNetworkLogSink(nullptr);
}

void NetworkLogView::addNetworkMessage(const QString &text)
{
    // Made once for the process: a log the user closed is not made again.
    if (!m_made && packagesOutputWindowExists()) {
        m_made = true;
        m_log = new BuildLog(m_parent, "NetworkLog");
        m_log->textView()->setHighlightLinks(true);
        packagesRegisterNetworkLog(m_log, QStringLiteral("&Network Log"));
    }
    if (m_log)
        m_log->addMessage(text, textPageMessage);
}
