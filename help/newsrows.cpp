/*
 * Draws two kinds of list row for news records: a title row with its icon, and a content row that
 * shows the record's HTML followed by its date and feed. Both work alike: layout() measures the
 * wrapped text for a given width and stores the height, setup() puts that height back, and
 * paintCell() draws with the stored measures. A row therefore has to be laid out for the current
 * width before it is painted.
 */
#include "help/newsrows.h"

#include "icons/images.h"
#include "framework/documents/bookmarkpictures.h"
#include "framework/documents/filetypes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

namespace {

// Insets of a news row and of its title; the content's left offset.
constexpr int rowInset = 8;
constexpr int titleGap = 16;
constexpr int contentLeft = 32;
constexpr int contentTop = 4;
const QColor separatorColour(204, 204, 204);

} // namespace

// Answers with an invalid variant whatever is asked for, so an image or style sheet named in a
// record's HTML is not looked up by QTextDocument's own loading, which can read local files.
QVariant NewsTextDocument::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type);
    Q_UNUSED(name);
    return QVariant();
}

// ---- news rows

RSSListViewItem::RSSListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const Bookmark &record)
    : HyperlinkListViewItem(view, after, record)
{
    setText(0, record.title());
    setPixmap(0, *newsItemPixmap());
}

QFont RSSListViewItem::titleFont() const
{
    QFont font = treeWidget() ? treeWidget()->font() : QFont();
    font.setWeight(QFont::Bold);
    return font;
}

// Measures only when the width differs from the last one. The title is measured in titleFont(),
// the font paintCell() draws with; another font there would wrap differently and no longer fit the
// height.
void RSSListViewItem::layout(int width)
{
    if (width == m_rowWidth)
        return;
    m_rowWidth = width;
    widthChanged();
    const QPixmap *icon = bookmarkPixmap(bookmark(), TitleField, FileTypes::instance());
    const int iconWidth = icon ? icon->width() : 0;
    // The 32 is titleGap on both sides of the title: a width of 400 with a 16 pixel icon leaves
    // 352.
    m_textWidth = width - iconWidth - 32;
    const QRect bounds = QFontMetrics(titleFont()).boundingRect(
        QRect(0, 0, std::max(1, m_textWidth), 99999), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        bookmark().title());
    setRowHeight(bounds.height() + 18);
}

void RSSListViewItem::setRowHeight(int height)
{
    m_rowHeight = height;
    setHeight(height);
}

int RSSListViewItem::width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const
{
    Q_UNUSED(metrics);
    Q_UNUSED(view);
    Q_UNUSED(column);
    return m_rowWidth;
}

// The measured height is set again after the base class's setup, so it wins over any height set
// there. Until a layout has stored one, the base class's stands.
void RSSListViewItem::setup()
{
    HyperlinkListViewItem::setup();
    if (m_rowHeight > 0)
        setHeight(m_rowHeight);
}

void RSSListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    const int rowH = height();
    if (isSelected())
        StudioListViewItem::paintCell(painter, palette, column, width, alignment);
    else
        painter->fillRect(0, 0, width, rowH, palette.color(QPalette::Base));
    if (column != 0)
        return;
    const QPixmap *icon = bookmarkPixmap(bookmark(), TitleField, FileTypes::instance());
    const int iconWidth = icon ? icon->width() : 0;
    if (icon && !icon->isNull())
        painter->drawPixmap(rowInset, rowInset + (rowH - 16 - icon->height()) / 2, *icon);
    painter->setPen(palette.color(QPalette::Link));
    painter->setFont(titleFont());
    // The corners are inclusive, hence the 15 and the 9: with a 16 pixel icon and a text width of
    // 352 the title covers x 32 to 383, just the width layout() wrapped it to.
    const QRect text(QPoint(iconWidth + titleGap, rowInset), QPoint(iconWidth + m_textWidth + 15, rowH - 9));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, bookmark().title());
    // A line between two news rows; none before a content or heading row.
    QTreeWidget *list = treeWidget();
    const int index = list ? list->indexOfTopLevelItem(this) : -1;
    // Past the end topLevelItem() gives null, so the last row draws no line either.
    if (index >= 0 && dynamic_cast<RSSListViewItem *>(list->topLevelItem(index + 1))) {
        painter->setPen(separatorColour);
        painter->drawLine(0, rowH - 1, width, rowH - 1);
    }
}

// ---- content rows

RichTextItem::RichTextItem(QTx::ListView *view, QTreeWidgetItem *after, const Bookmark &record)
    : StudioListViewItem(view, after), m_bookmark(record), m_text(std::make_unique<NewsTextDocument>())
{
    if (view)
        m_text->setDefaultFont(view->font());
    m_text->setHtml(contentText(m_bookmark));
    setFlags(flags() & ~Qt::ItemIsSelectable);
}

RichTextItem::~RichTextItem() = default;

// The date shown is the published one, else the created one. A record with neither gets the
// present time stored as created, which is why it is taken by reference. The content goes in as
// HTML, while the channel is plain text and is escaped.
QString RichTextItem::contentText(Bookmark &record)
{
    QDateTime when = record.published();
    if (!when.isValid()) {
        if (!record.createdSet())
            record.setCreated(QDateTime::currentDateTime());
        when = record.created();
    }
    QString text = record.content() + QStringLiteral("<p><font color=\"#808080\">Published: <b>")
                   + when.toString(Qt::TextDate) + QStringLiteral("</b>");
    if (!record.channel().isEmpty())
        text += QStringLiteral("&nbsp;&nbsp; Feed: <b><u><a href=\"\">") + record.channel().toHtmlEscaped()
                + QStringLiteral("</a></u></b>");
    return text + QStringLiteral("</font></p>");
}

// Takes a point in the document's coordinates: paintCell() draws the document at (32, 4), so the
// row's point (50, 10) is (18, 6) here.
QString RichTextItem::anchorAt(const QPoint &textPoint) const
{
    return m_text->documentLayout()->anchorAt(textPoint);
}

QString RichTextItem::richText() const
{
    return m_text->toHtml();
}

void RichTextItem::layout(int width)
{
    if (width == m_rowWidth)
        return;
    m_rowWidth = width;
    // The 40 is contentLeft plus 8 on the right. At least 1 is passed because QTextDocument takes
    // a negative text width as no wrapping at all.
    m_text->setTextWidth(std::max(1, width - 40));
    m_rowHeight = int(m_text->size().height()) + 10;
    setHeight(m_rowHeight);
}

void RichTextItem::setup()
{
    StudioListViewItem::setup();
    if (m_rowHeight > 0)
        setHeight(m_rowHeight);
}

void RichTextItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    Q_UNUSED(column);
    Q_UNUSED(alignment);
    const int rowH = height();
    painter->fillRect(0, 0, width, rowH, palette.color(QPalette::Base));
    painter->save();
    painter->translate(contentLeft, contentTop);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    // In document coordinates, where the row's top left corner lies at (-32, -4) after the
    // translation.
    context.clip = QRectF(-contentLeft, -contentTop, width - 1, m_text->size().height() + 1);
    m_text->documentLayout()->draw(painter, context);
    painter->restore();
    painter->setPen(separatorColour);
    painter->drawLine(0, rowH - 1, width, rowH - 1);
}
