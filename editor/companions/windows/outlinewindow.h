#pragma once

// The Outline window: the structure of the document in the current code
// editor as a tree, and a preview page (an HTML document rendered, a memory
// map's datasheet). The tree comes from the file's suffix: DocGen ("dg"),
// markup ("htm", "html", "fo", "xsl", "xml", "svd", and "kwp" and
// "qxProject" in any case), device tree ("dts", "dtsi"); any other file asks
// the editor's language server for its document symbols. The selection
// follows the caret; clicking a row goes to its line. Whatever builds
// nothing for a file leaves the tree empty (never the previous file's rows),
// and a file that is no markup document empties the HTML preview. Rows
// nested deeper than the outline's limit are left out, and the tool tip says
// the outline was cut.

#include "framework/docking/studiodockwindow.h"
#include "framework/documents/editobserver.h"
#include "help/linkorigin.h"
#include "languageserver/clientinterface.h"
#include "support/path.h"

#include <QPointer>

namespace LanguageServer {
class Server;
}

class CodeEdit;
class OutlineDatasheet;
class Edit;
class OutlineListView;
class PreviewView;
class QStackedWidget;
class QTreeWidgetItem;
class XMLNode;

class OutlineWindow : public StudioDockWindow, public LanguageServer::ClientInterface, public EditObserver
{
    Q_OBJECT

public:
    OutlineWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                  const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~OutlineWindow() override;

    QString defaultDockSite() const { return QStringLiteral("DockLeftMiddle"); }
    QString dockSite(const QString &perspective) const override;

    // Adds rows for the sibling chain from `first` and everything below it;
    // a null parent adds them at the top of the tree. False when rows nested
    // too deep were left out.
    bool addXmlItems(QTreeWidgetItem *parent, const XMLNode *first);
    void showDocGenOutline(const Path &path);
    // False when the file could not be read.
    bool showDeviceTreeOutline(const Path &path);
    void showMarkupOutline(CodeEdit *editor);
    void showFile(const Path &path, bool force);
    // The main window's refresh pass: the current editor's path.
    Q_INVOKABLE void showFile(const QString &path) { showFile(Path(path), false); }
    // Empties the tree and forgets the pending request; the file stays.
    Q_INVOKABLE void clear();

    void resultReceived(const QString &method, const JSON::Value &result, int id) override;
    // The main window's editors: the outline follows the shown file's text.
    void editorSaved(Edit *editor) override { editorSavedOrLoaded(editor); }
    void editorLoaded(Edit *editor) override { editorSavedOrLoaded(editor); }
    void editingFinished(Edit *) override { editingFinished(); }

    const Path &file() const { return m_file; }
    int pendingRequest() const { return m_pendingRequest; }
    OutlineListView *outlineView() const { return m_outlineView; }
    PreviewView *previewView() const { return m_previewView; }
    OutlineDatasheet *datasheet() const { return m_datasheet; }
    // The page of the memory maps' datasheets; until one is set, a blank
    // page. The window's pages take its widget.
    void setDatasheet(OutlineDatasheet *datasheet);
    QWidget *previewPage() const { return m_previewPage; }
    QWidget *shownPage() const;

public Q_SLOTS:
    void editingFinished();
    void editorSavedOrLoaded(Edit *editor);
    void codeEditChanged(CodeEdit *editor);
    void viewStructureToggled(bool on);
    void viewPreviewToggled(bool on);
    void refresh();
    void refresh2();
    void syncStructure();
    void itemClicked(QTreeWidgetItem *item, int column);

Q_SIGNALS:
    void linkClicked(const QString &link, LinkOrigin origin);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void populateStrip();
    void connectCommands();
    void clearTree();
    void setCut(bool cut);
    bool requestSymbols(CodeEdit *editor);

    QStackedWidget *m_pages;
    OutlineListView *m_outlineView;
    PreviewView *m_previewView;
    OutlineDatasheet *m_datasheet;
    Path m_file;
    QWidget *m_previewPage;
    // The server asked for the symbols last, so that a request still
    // pending when the window goes is withdrawn.
    QPointer<LanguageServer::Server> m_server;
    int m_pendingRequest = -1;
    bool m_stripFilled = false;
};
