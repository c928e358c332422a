/*
 * Builds the outline of one file as a tree and keeps its current row in step with the caret.
 * showFile() is the centre: it picks a builder by the file's suffix, or else sends a request to
 * the language server, whose answer fills the tree later in resultReceived(). The builders turn a
 * flat list of rows into tree items, and syncStructure() then selects the row for the caret.
 * m_file names the file shown, m_pendingRequest the one answer still accepted, and m_previewPage
 * the page that the preview command brings up.
 */
#include "editor/companions/windows/outlinewindow.h"

#include "editor/commands/codeeditdocumentreader.h"
#include "editor/commands/codeedittext.h"
#include "editor/companions/bookmarkswindow.h"
#include "editor/companions/model/outlinemodel.h"
#include "editor/companions/outlinedatasheet.h"
#include "editor/companions/outlinelistview.h"
#include "editor/companions/outlinelistviewitem.h"
#include "editor/companions/windows/previewview.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/document/codedocument.h"
#include "framework/guibuilder/actions.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/guibuilder.h"
#include "languageserver/navigationrequests.h"
#include "languageserver/protocolnames.h"
#include "languageserver/server.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/waitcursor.h"
#include "support/inputfile.h"
#include "support/xmldocument.h"
#include "widgets/actions/studioaction.h"

#include <QAction>
#include <QBoxLayout>
#include <QBuffer>
#include <QFile>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

const QString groupSetting = QStringLiteral("Windows/Outline/Group Top Level Items");
const QString detailSetting = QStringLiteral("Windows/Outline/Show Function Args");

// The two view commands are members of an exclusive group, which the
// table's look-up by name leaves out: they are taken by id.
QAction *command(Actions::Command id)
{
    Actions *table = Actions::current();
    return table ? table->command(id) : nullptr;
}

bool isMarkupSuffix(const QString &suffix)
{
    // These six match in lower case only, the two below in either case: "XML" is not taken as
    // markup, "KWP" is.
    static const QStringList exact = {QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("fo"),
                                      QStringLiteral("xsl"), QStringLiteral("xml"),  QStringLiteral("svd")};
    return exact.contains(suffix) || suffix.compare(QLatin1String("kwp"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("qxProject"), Qt::CaseInsensitive) == 0;
}

// Every outline row of the tree in document order.
void collectRows(QTreeWidgetItem *item, std::vector<OutlineListViewItem *> &rows)
{
    // A row goes in ahead of its children, the order matchLine() relies on when a later row
    // replaces an earlier one. An item of another type is left out, but its children are still
    // visited.
    if (auto *row = dynamic_cast<OutlineListViewItem *>(item))
        rows.push_back(row);
    for (int i = 0; i < item->childCount(); ++i)
        collectRows(item->child(i), rows);
}

// The datasheet page until the main window hands over the real one.
class BlankDatasheet : public QWidget, public OutlineDatasheet
{
public:
    using QWidget::QWidget;
    QWidget *datasheetWidget() override { return this; }
    void clear() override {}
    void showElement(const XMLNode *) override {}
    void scrollToLine(int) override {}
};

} // namespace

OutlineWindow::OutlineWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                             const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags), m_pages(new QStackedWidget(this))
{
    // The strip goes above the pages; it is filled when the window is first
    // shown, once the GUI definition and its commands are there (the main
    // window makes this window before it builds them).
    toolBar();
    boxLayout()->addWidget(m_pages, 100);
    m_outlineView = new OutlineListView(m_pages);
    m_outlineView->setObjectName(QStringLiteral("OutlineTree"));
    m_pages->addWidget(m_outlineView);
    connect(m_outlineView, &QTreeWidget::itemClicked, this, &OutlineWindow::itemClicked);
    m_previewView = new PreviewView(m_pages);
    m_pages->addWidget(m_previewView);
    connect(m_previewView, &PreviewView::linkClicked, this, &OutlineWindow::linkClicked);
    m_datasheet = new BlankDatasheet(m_pages);
    m_pages->addWidget(m_datasheet->datasheetWidget());
    m_previewPage = m_previewView;
    // This comes last because checking the structure command can run viewStructureToggled() at
    // once, and that uses the tree and the pages made above.
    connectCommands();
}

// A request still pending would hand its answer to a window that is gone.
OutlineWindow::~OutlineWindow()
{
    if (m_server)
        m_server->cancelRequests(this);
}

void OutlineWindow::populateStrip()
{
    GUIBuilder *builder = GUIBuilder::instance();
    // The flag stays false while there is no builder or populate() fails, so the next show event
    // tries again.
    if (m_stripFilled || !builder)
        return;
    m_stripFilled = builder->populate(toolBar(), QStringLiteral("OutlineWindowStrip"));
}

void OutlineWindow::showEvent(QShowEvent *event)
{
    populateStrip();
    StudioDockWindow::showEvent(event);
}

void OutlineWindow::connectCommands()
{
    if (QAction *structure = command(Actions::OutlineWindowStructureView)) {
        connect(structure, &QAction::toggled, this, &OutlineWindow::viewStructureToggled);
        // toggled() is emitted only on a change of state. If the command is already checked the
        // slot does not run, but the tree, added first, is the stack's current page anyway.
        structure->setChecked(true);
    }
    if (QAction *preview = command(Actions::OutlineWindowPreviewView))
        connect(preview, &QAction::toggled, this, &OutlineWindow::viewPreviewToggled);
    if (QAction *refresher = command(Actions::OutlineWindowRefreshPreview))
        connect(refresher, &QAction::triggered, this, &OutlineWindow::refresh);
    // Both settings are read when a server's answer arrives, so a change needs a forced rebuild to
    // show.
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this, [this](const QString &key) {
            if (key == groupSetting || key == detailSetting)
                refresh();
        });
}

void OutlineWindow::setDatasheet(OutlineDatasheet *datasheet)
{
    if (!datasheet || datasheet == m_datasheet)
        return;
    QWidget *old = m_datasheet->datasheetWidget();
    // Both facts are taken before the exchange, while m_previewPage and the stack still refer to
    // the old page. They let the new page inherit its place.
    const bool shown = m_previewPage == old;
    const bool current = m_pages->currentWidget() == old;
    m_datasheet = datasheet;
    m_pages->addWidget(datasheet->datasheetWidget());
    if (shown)
        m_previewPage = datasheet->datasheetWidget();
    if (current)
        m_pages->setCurrentWidget(datasheet->datasheetWidget());
    m_pages->removeWidget(old);
    // removeWidget() takes the page out of the stack without deleting it. The replaced datasheet
    // ends here, so nobody may keep a pointer to it.
    delete old;
}

QString OutlineWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return defaultDockSite();
}

QWidget *OutlineWindow::shownPage() const
{
    return m_pages->currentWidget();
}

void OutlineWindow::clearTree()
{
    m_outlineView->clear();
    setCut(false);
}

void OutlineWindow::setCut(bool cut)
{
    setToolTip(cut ? tr("The outline was cut: parts nested more than %1 levels deep are not shown.")
                         .arg(outlineDepthLimit)
                   : QString());
}

void OutlineWindow::clear()
{
    clearTree();
    // Request ids below zero are refused in resultReceived(), so an answer that is still on its
    // way cannot fill the cleared tree.
    m_pendingRequest = -1;
}

bool OutlineWindow::addXmlItems(QTreeWidgetItem *parent, const XMLNode *first)
{
    const MarkupOutline outline = markupRows(first);
    // One item is stored for each row, so that a row's `parent` works as an index into this list.
    // Parents must come before their children: parents -1, 0, 1 give a chain of three, while -1,
    // 0, 0 give one row with two children.
    std::vector<QTreeWidgetItem *> items;
    items.reserve(outline.rows.size());
    QList<QTreeWidgetItem *> topLevel;
    for (const MarkupRow &row : outline.rows) {
        QTreeWidgetItem *above = row.parent < 0 ? parent : items[size_t(row.parent)];
        XMLOutlineListViewItem *item = nullptr;
        // A row without a node is an attribute, made from its name and text alone.
        if (!row.node)
            item = new XMLOutlineListViewItem(above, row.name, row.text);
        else if (above)
            item = new XMLOutlineListViewItem(above, row.node);
        else
            topLevel.append(item = new XMLOutlineListViewItem(row.node));
        items.push_back(item);
    }
    // The top-level rows go first in the tree, in document order.
    m_outlineView->insertTopLevelItems(0, topLevel);
    // The mark is only set here, not cleared, so that it adds to one set for another reason;
    // clearTree() is what takes it away.
    if (outline.cut)
        setCut(true);
    return !outline.cut;
}

void OutlineWindow::showDocGenOutline(const Path &path)
{
    clearTree();
    CodeEditDocumentReader reader(path);
    // The rows are built while the file is read: docGenRows() pulls one line at a time through
    // this function, which must not outlive `reader`.
    const DocGenOutline outline = docGenRows([&reader](QString &line) { return reader.readLine(line); });
    std::vector<DocGenOutlineListViewItem2 *> items;
    items.reserve(outline.rows.size());
    for (const DocGenRow &row : outline.rows) {
        DocGenOutlineListViewItem2 *item =
            row.parent < 0 ? new DocGenOutlineListViewItem2(m_outlineView, row.kind, row.line, row.text)
                           : new DocGenOutlineListViewItem2(items[size_t(row.parent)], row.kind, row.line, row.text);
        item->setText(0, row.text);
        items.push_back(item);
    }
    setCut(outline.cut);
}

bool OutlineWindow::showDeviceTreeOutline(const Path &path)
{
    clearTree();
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (!readRegularFile(path.toString(), bytes, CodeDocument::maximumFileSize).isEmpty())
        return false;
    // Carriage returns go before parsing, so that "\r\n" and "\n" files give the same lines.
    bytes.removeIf([](char c) { return c == '\r'; });
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const DeviceTree tree = readDeviceTree(file);
    // The rows have fields for kind, name, text and line but none for the node, so they can
    // outlive `tree`, which ends with this method.
    addXmlItems(nullptr, tree.top->firstChild());
    if (tree.cut)
        setCut(true);
    return true;
}

void OutlineWindow::showMarkupOutline(CodeEdit *editor)
{
    // The text comes from the editor and not from the disk, so unsaved edits are in the outline.
    const QByteArray text = codeEditText(editor).toUtf8();
    if (isMemoryMapText(text)) {
        XMLDocument document(false);
        document.parse(text);
        addXmlItems(nullptr, document.root());
        const XMLNode *top = document.root();
        const XMLNode *first = top ? top->firstChild() : nullptr;
        // The datasheet starts with the root's first child if that is an element. A comment or
        // text in that place gives null, and a document without a root leaves the datasheet as
        // showFile() cleared it.
        if (top)
            m_datasheet->showElement(first && first->isElement() ? first : nullptr);
        // showFile() reset this to the preview view before the call and switches to the page named
        // here at its end.
        m_previewPage = m_datasheet->datasheetWidget();
    } else {
        XMLDocument document(true);
        document.parse(text); // what was built shows, even when the text does not parse
        addXmlItems(nullptr, document.root());
    }
}

bool OutlineWindow::requestSymbols(CodeEdit *editor)
{
    LanguageServer::Server *server = editor ? editor->server : nullptr;
    // Refusing before the tree is touched leaves the clearing to showFile(), which does it when
    // nothing was built.
    if (!server || !server->isRunning() || editor->languageId == 3)
        return false;
    clearTree();
    // Requests to a server that is being left are cancelled, since only the server in m_server is
    // told when this window goes.
    if (m_server && m_server != server)
        m_server->cancelRequests(this);
    m_server = server;
    // The tree stays empty until the answer comes. Storing the new id also disowns an earlier
    // request to the same server. m_file must already name the new file, as its URI is what is
    // asked for.
    m_pendingRequest = LanguageServer::documentSymbol(*server, this, LanguageServer::pathToUri(m_file));
    return true;
}

void OutlineWindow::showFile(const Path &path, bool force)
{
    if (path.isEmpty() || !isVisible()) {
        // `path` may be a reference to m_file itself, as in refresh(), and is then empty after
        // this line, so it must not be used any more. An empty m_file also makes the next call for
        // the same file build again.
        m_file = Path();
        clear();
        return;
    }
    if (!force && path == m_file)
        return;
    WaitCursor waiting;
    // This is set before any builder runs, because requestSymbols() and syncStructure() read
    // m_file and not `path`.
    m_file = path;
    m_datasheet->clear();
    // Without this reset the datasheet of an earlier memory map would remain the preview page of
    // the next file.
    m_previewPage = m_previewView;
    const QString suffix = path.suffix();
    bool built = false;
    bool markup = false;
    if (suffix == QLatin1String("dg")) {
        showDocGenOutline(path);
        built = true;
    }
    if (isMarkupSuffix(suffix)) {
        markup = true;
        // The tree is emptied even when no editor has the file open; the outline then stays empty.
        clear();
        if (CodeEdit *editor = BookmarksWindow::openEditor(path)) {
            const bool html = suffix == QLatin1String("htm") || suffix == QLatin1String("html");
            // Markup other than HTML gets an empty page, which replaces that of the file before.
            m_previewView->showHtml(html ? codeEditText(editor) : QString(), QString(), QString());
            showMarkupOutline(editor);
            syncStructure();
        }
        built = true;
    } else if (suffix == QLatin1String("dts") || suffix == QLatin1String("dtsi")) {
        if (showDeviceTreeOutline(path))
            syncStructure();
        // This holds after a failed read too: the tree was cleared before the file was read.
        built = true;
    } else if (requestSymbols(BookmarksWindow::openEditor(path))) {
        // Here it means only that a request went out; selecting the caret's row is left to
        // resultReceived().
        built = true;
    }
    // No builder and no request: no rows of the previous file stay.
    if (!built)
        clear();
    if (!markup)
        m_previewView->showHtml(QString(), QString(), QString());
    // The tree stays in front if it is there. Otherwise the page is set again, as m_previewPage
    // may have changed between preview and datasheet.
    if (m_pages->currentWidget() != m_outlineView)
        m_pages->setCurrentWidget(m_previewPage);
}

void OutlineWindow::resultReceived(const QString &, const JSON::Value &result, int id)
{
    // After a quick change from one file to another, the answer for the first arrives with an old
    // id and is dropped here.
    if (id != m_pendingRequest || id < 0)
        return;
    m_pendingRequest = -1;
    const bool showDetail = environmentSettingOn(detailSetting);
    const bool grouping = environmentSettingOn(groupSetting);
    // An empty function stands for no grouping; otherwise it gives the group name for a symbol
    // kind.
    const SymbolOutline outline = symbolRows(result, showDetail,
                                             grouping ? std::function<QString(int)>(LanguageServer::symbolKindGroupName)
                                                      : std::function<QString(int)>());
    std::vector<LanguageServerOutlineListViewItem *> items;
    items.reserve(outline.rows.size());
    // Rows are appended to the tree, which requestSymbols() emptied when it sent the request. Here
    // too `parent` is an index of an earlier row.
    for (const OutlineSymbolRow &row : outline.rows) {
        items.push_back(row.parent < 0 ? new LanguageServerOutlineListViewItem(m_outlineView, row)
                                       : new LanguageServerOutlineListViewItem(items[size_t(row.parent)], row));
    }
    setCut(outline.cut);
    syncStructure();
}

void OutlineWindow::editingFinished()
{
    // A finished edit only moves the selection; the rows are rebuilt when the editor is saved or
    // loaded.
    syncStructure();
}

void OutlineWindow::editorSavedOrLoaded(Edit *editor)
{
    // The path is the one already shown, so without force showFile() would return at once.
    if (editor && editor->path() == m_file)
        showFile(m_file, true);
}

void OutlineWindow::codeEditChanged(CodeEdit *editor)
{
    if (editor && editor->path() != m_file)
        showFile(editor->path(), true);
}

void OutlineWindow::viewStructureToggled(bool on)
{
    if (!on)
        return;
    // m_file is compared with itself here, so a visible window with a file rebuilds nothing;
    // without a file, or hidden, it is cleared.
    showFile(m_file, false);
    m_pages->setCurrentWidget(m_outlineView);
}

void OutlineWindow::viewPreviewToggled(bool on)
{
    if (!on)
        return;
    showFile(m_file, false);
    m_pages->setCurrentWidget(m_previewPage);
}

void OutlineWindow::refresh()
{
    showFile(m_file, true);
}

void OutlineWindow::refresh2()
{
    showFile(m_file, false);
}

void OutlineWindow::syncStructure()
{
    CodeEdit *editor = m_file.isEmpty() ? nullptr : BookmarksWindow::openEditor(m_file);
    if (!editor)
        return;
    const CodeEditBufferPosition caret = editor->caretModel().position();
    std::vector<OutlineListViewItem *> rows;
    for (int i = 0; i < m_outlineView->topLevelItemCount(); ++i)
        collectRows(m_outlineView->topLevelItem(i), rows);
    OutlineListViewItem *before = nullptr;
    OutlineListViewItem *exact = nullptr;
    for (OutlineListViewItem *row : rows)
        row->matchLine(caret, before, exact);
    OutlineListViewItem *chosen = exact ? exact : before;
    if (!chosen)
        return;
    {
        // The tree's signals are held back so that following the caret does not look like a choice
        // by the user. The block ends before the datasheet scrolls.
        const QSignalBlocker blocker(m_outlineView);
        m_outlineView->setCurrentItem(chosen);
    }
    m_datasheet->scrollToLine(chosen->line());
}

void OutlineWindow::itemClicked(QTreeWidgetItem *item, int column)
{
    auto *row = dynamic_cast<OutlineListViewItem *>(item);
    if (!row || column != 0 || row->line() == -1)
        return;
    if (EditorHost *host = editorHost())
        host->goToBookmarkWithSnapback(m_file, row->line() + 1, -1, QString());
}
