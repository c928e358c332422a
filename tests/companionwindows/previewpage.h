#pragma once

// What a preview's page shows, read back from the web engine: its plain
// text (trimmed), waited for. A page that was never given a text shows
// nothing.

#include "editor/companions/windows/previewview.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "help/web/studiowebview.h"

#include <QTest>

#include <memory>

namespace previewtest {

// The preview's pane is the web library's help view in these tests.
inline HelpView &helpView(PreviewView &view)
{
    return *qobject_cast<HelpView *>(view.page());
}

inline QString pageText(PreviewView &view)
{
    HTMLView *page = helpView(view).page();
    if (!page->hasPage())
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
    helpView(view).page()->urlLinkClicked(QUrl(link));
}

} // namespace previewtest
