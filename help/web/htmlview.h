#pragma once

// The page of a help view: a web view that hands every clicked link on as
// text (a local file as its path, with "#" and the fragment when it has
// one; any other address whole), shows no menu of its own (it asks for one
// through contextMenuRequested), refuses drops, and turns the mouse's back
// and forward buttons into the browser commands without the page ever
// seeing them.

#include "help/web/studiowebview.h"
#include "widgets/dialogs/findinterface.h"

#include <QPoint>
#include <QString>

class HTMLView : public StudioWebView, public FindInterface
{
    Q_OBJECT

public:
    explicit HTMLView(QWidget *parent = nullptr);

    // The text a click on `url` hands on.
    static QString linkText(const QUrl &url);
    // The find dialog finds nothing here: the help view's own find bar
    // searches the page.
    bool find(const QRegularExpression &, bool, bool) override { return false; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The text size's factor over the base zoom; kept for pages not made
    // yet and for every page loaded later.
    void setTextZoom(double factor);
    double textZoom() const { return m_textZoom; }

public Q_SLOTS:
    void urlLinkClicked(const QUrl &url);

Q_SIGNALS:
    void linkClicked(const QString &link);
    void contextMenuRequested(const QPoint &globalPosition);

protected:
    void configurePage(StudioWebPage *page) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Whether the event was a back or forward button's (and so handled).
    bool handleExtraButton(QEvent *event);
    void applyZoom();

    double m_textZoom = 1.0;
};
