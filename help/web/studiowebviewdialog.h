#pragma once

// A dialog that is one web page: once the page's first layout is done it
// takes its size, place, resizability, opacity and remembered geometry
// from its style (webpagelayout.h). The page ends it through its studio
// object's closeWindow(result).

#include "help/web/studiowebview.h"
#include "support/gui/stylemap.h"

#include <QDialog>
#include <QUrl>

#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;

class StudioWebViewDialog : public QDialog
{
    Q_OBJECT

public:
    StudioWebViewDialog(const QUrl &url, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~StudioWebViewDialog() override;

    void setUrl(const QUrl &url) { m_view->load(url); }
    // Replaces the style; the next page's first layout applies it.
    void setStyle(const StyleMap &style);
    void setStyle(const QString &text);
    void setDebugEnabled(bool on) { m_debugEnabled = on; }
    StudioWebView *view() const { return m_view; }
    bool developerToolsVisible() const { return m_tools.isVisible(); }

    // The settings key of the remembered geometry of a dialog's object name.
    static QString geometryKey(const QString &objectName);

    // Runs a dialog of the GUI definition modally over `parent` and answers
    // its result: frameless for "frame: none", named `name`, laid out by its
    // style; deleted later.
    static int run(const QString &name, const QUrl &url, const StyleMap &style, QWidget *parent);

public Q_SLOTS:
    void initialLayoutCompleted();
    void javaScriptStudioObjectCreated(QObject *object);
    void closeWindowRequested(int result);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyStyle();

    StudioWebView *m_view;
    WebDeveloperTools m_tools;
    bool m_debugEnabled = false;
    bool m_closeRequested = false;
    bool m_layoutPending = false;
    StyleMap m_style;
    std::unique_ptr<PropertyClass> m_geometryProperty;
    std::unique_ptr<EnvironmentPropertyValue> m_geometryValue;
};
