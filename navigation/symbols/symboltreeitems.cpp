/*
 * Keeps what a server said about one symbol in a tree row and works out the rest on demand. A
 * row's dotted path comes from recursion through its parents, and a row without its own URI falls
 * back to the active code editor, so its document can change while the row lives. Document symbols
 * leave column 0 without text and are painted by a widget that reads name, detail and selection
 * from the row at each paint.
 */
#include "navigation/symbols/symboltreeitems.h"

#include "editor/core/codeedit.h"
#include "languageserver/protocolnames.h"
#include "icons/symbolkindpixmap.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "support/texthelpers.h"

#include <QIcon>
#include <QPainter>

namespace {

CodeEdit *activeCodeEdit()
{
    // The cast gives null both without an active editor and for one of another type; both callers
    // test for it.
    return dynamic_cast<CodeEdit *>(guiHost()->activeCodeEditor(1));
}

} // namespace

void setSymbolKindIcon(QTreeWidgetItem *item, int kind)
{
    const QPixmap pixmap = LanguageServer::symbolKindPixmap(kind);
    // A null pixmap sets an empty icon, so an icon set earlier does not stay behind.
    item->setIcon(0, pixmap.isNull() ? QIcon() : QIcon(pixmap));
}

QString SymbolTreeItem::name() const
{
    return text(0);
}

QString SymbolTreeItem::path() const
{
    // A top-level row has no parent, which ends the recursion: "b" beneath "a" gives "a.b". name()
    // is virtual, so document symbols contribute their stored name although their column text is
    // empty.
    const auto *parentRow = dynamic_cast<const SymbolTreeItem *>(parent());
    return parentRow ? parentRow->path() + QLatin1Char('.') + name() : name();
}

SymbolTreeSymbolItem::SymbolTreeSymbolItem(const LanguageServer::SymbolRow &row, QTreeWidget *tree)
    : SymbolTreeItem(tree)
{
    setUp(row);
}

SymbolTreeSymbolItem::SymbolTreeSymbolItem(const LanguageServer::SymbolRow &row, QTreeWidgetItem *parent)
    : SymbolTreeItem(parent)
{
    setUp(row);
}

void SymbolTreeSymbolItem::setUp(const LanguageServer::SymbolRow &row)
{
    setSymbolKindIcon(this, row.kind);
    m_name = row.name;
    m_uri = row.uri;
    m_range = row.range;
    m_selectionRange = row.selectionRange;
    m_detail = row.detail;
    // Document symbols are drawn by their row widget.
    if (!row.documentSymbol)
        setText(0, m_name);
}

QString SymbolTreeSymbolItem::documentUri() const
{
    if (!m_uri.isEmpty())
        return m_uri;
    const CodeEdit *editor = activeCodeEdit();
    return editor ? LanguageServer::pathToUri(editor->path()) : QString();
}

Path SymbolTreeSymbolItem::documentPath() const
{
    if (!m_uri.isEmpty())
        return LanguageServer::uriToPath(m_uri);
    const CodeEdit *editor = activeCodeEdit();
    return editor ? editor->path() : Path();
}

QVariant SymbolTreeSymbolItem::data(int column, int role) const
{
    if (column != 0 || role != Qt::ToolTipRole)
        return SymbolTreeItem::data(column, role);
    return QStringLiteral("<center><p>%1</p><p><b>Column:</b> %2&nbsp;&nbsp;<b>Line:</b> %3</p></center>")
        .arg(htmlEscape(documentPath().toString()))
        .arg(qint64(m_selectionRange.start.character) + 1)
        .arg(qint64(m_selectionRange.start.line) + 1);
}

SymbolTreeSymbolItemWidget::SymbolTreeSymbolItemWidget(SymbolTreeSymbolItem *item, QWidget *parent)
    : QWidget(parent), m_item(item)
{
    // It only paints: clicks and double clicks go to the tree beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolTreeSymbolItemWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool selected = m_item && m_item->isSelected();
    painter.fillRect(rect(), palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    if (!m_item)
        return;
    const QFontMetrics metrics = fontMetrics();
    const QString name = m_item->name();
    const int nameWidth = metrics.horizontalAdvance(name);
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(QRect(0, 0, nameWidth, height()), Qt::AlignCenter, name);
    if (m_item->detail().isEmpty())
        return;
    const int left = nameWidth + metrics.averageCharWidth();
    // A name wider than the row would make this negative: width 100 and left 117 give 0, not -17.
    const int width = qMax(0, this->width() - left);
    painter.setOpacity(0.6);
    painter.drawText(QRect(left, 0, width, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_item->detail(), Qt::ElideRight, width));
}
