#pragma once

// What a preview's page shows, read back from the web engine: its plain
// text (trimmed), waited for. A preview that was never given a text
// shows nothing.

#include "editor/companions/windows/previewview.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "help/web/studiowebview.h"

#include <QTest>

#include <memory>

namespace previewtest {

// The preview's pane, the web library's help view in these tests; null
// before the preview was given a text.
inline HelpView *helpView(PreviewView &view)
{
    return qobject_cast<HelpView *>(view.page());
}

inline QString pageText(PreviewView &view)
{
    HelpView *pane = helpView(view);
    HTMLView *page = pane ? pane->page() : nullptr;
    if (!page || !page->hasPage())
        return QString();
    // The answer may come after a timed-out wait: it writes to shared state.
    struct Answer
    {
        bool done = false;
        QString text;
    };
    auto answer = std::make_shared<Answer>();
    page->studioPage()->toPlainText([answer](const QString &text) {
        answer->text = text.trimmed();
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, 5000))
        return QStringLiteral("(no answer from the page)");
    return answer->text;
}

// The page's delegated click on a link, as the engine reports it.
inline void clickLink(PreviewView &view, const QString &link)
{
    HelpView *pane = helpView(view);
    QVERIFY(pane);
    pane->page()->urlLinkClicked(QUrl(link));
}

} // namespace previewtest
