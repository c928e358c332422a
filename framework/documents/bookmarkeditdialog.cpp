#include "framework/documents/bookmarkeditdialog.h"

#include "framework/documents/bookmarkpictures.h"
#include "framework/documents/bookmarkstore.h"
#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace bookmarkeditdialog {

constexpr int importanceList = 2;
constexpr int ratingList = 3;
constexpr int textOnly = 1;
constexpr int pixmapOnly = 0;
const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QLabel *rowLabel(QWidget *parent, const QString &text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment);
    return label;
}

// The index of a choice, unless the list shows none (a number outside it).
void takeChoice(const StudioComboBox *combo, Bookmark &record)
{
    if (combo->currentIndex() >= 0)
        record.setRating(combo->currentIndex());
}

} // namespace bookmarkeditdialog

BookmarkEditDialog::BookmarkEditDialog(BookmarkStore *store, Bookmark *record, QWidget *parent, const char *name)
    : StudioDialog(parent, name, true, nullptr, QSize(250, 0)), m_store(store), m_record(record)
{
    setCaption(tr("Edit Bookmark"));
    addTitle(m_record->title().trimmed());
    StudioFrame *main = mainFrame();
    main->setBackgroundRole(QPalette::Base);
    main->setAutoFillBackground(true);
    buildRows();
    setButtons(int(StudioDialog::Ok) | StudioDialog::DefaultButton | StudioDialog::Accepts,
               int(StudioDialog::Cancel) | StudioDialog::EscapeButton | StudioDialog::Rejects);
    m_titleEdit->setFocus(Qt::OtherFocusReason);
}

StudioLineEdit *BookmarkEditDialog::addLineRow(int row, const QString &label, const QString &hint,
                                               const QString &text, const char *objectName)
{
    auto *grid = static_cast<QGridLayout *>(mainFrame()->layout());
    auto *edit = new StudioLineEdit(text, mainFrame(), objectName);
    edit->setHintText(hint);
    grid->addWidget(bookmarkeditdialog::rowLabel(mainFrame(), label), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QDateTimeEdit *BookmarkEditDialog::addDateRow(int row, const QString &label, const QDateTime &value, bool &touched)
{
    auto *grid = static_cast<QGridLayout *>(mainFrame()->layout());
    auto *edit = new QDateTimeEdit(mainFrame());
    edit->setDisplayFormat(bookmarkeditdialog::dateFormat);
    if (value.isValid())
        edit->setDateTime(value);
    // The edit holds whole seconds and has no empty state: only a date the
    // user changed replaces the record's own.
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [&touched] { touched = true; });
    grid->addWidget(bookmarkeditdialog::rowLabel(mainFrame(), label), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

void BookmarkEditDialog::buildRows()
{
    using namespace bookmarkeditdialog;
    auto *grid = new QGridLayout(mainFrame());
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(10);
    grid->setColumnStretch(1, 1);

    m_titleEdit = addLineRow(0, tr("Title:"), tr("Title"), m_record->title(), "bookmark-title-edit:flat");
    connect(m_titleEdit, &QLineEdit::textChanged, this, &BookmarkEditDialog::titleTextChanged);
    m_urlEdit = addLineRow(1, tr("URL:"), tr("URL"), m_record->url(), "bookmark-url-edit:flat");
    m_categoryEdit =
        addLineRow(2, tr("Category:"), tr("Category"), m_record->category(), "bookmark-category-edit:flat");

    m_importanceCombo = new StudioComboBox(mainFrame(), "bookmark-importance-combo:flat");
    for (const BookmarkChoice &choice : bookmarkChoices(importanceList))
        m_importanceCombo->insertItem(choice, textOnly);
    m_importanceCombo->setCurrentIndex(m_record->importance());
    grid->addWidget(rowLabel(mainFrame(), tr("Importance:")), 3, 0);
    grid->addWidget(m_importanceCombo, 3, 1);

    m_ratingCombo = new StudioComboBox(mainFrame(), "bookmark-rating-combo:flat");
    for (const BookmarkChoice &choice : bookmarkChoices(ratingList))
        m_ratingCombo->insertItem(choice, pixmapOnly);
    m_ratingCombo->setCurrentIndex(m_record->rating());
    grid->addWidget(rowLabel(mainFrame(), tr("Rating:")), 4, 0);
    grid->addWidget(m_ratingCombo, 4, 1);

    m_channelEdit = addLineRow(5, tr("Channel:"), tr("Channel"), m_record->channel(), "bookmark-channel-edit:flat");

    m_contentEdit = new QPlainTextEdit(mainFrame());
    m_contentEdit->setObjectName(QStringLiteral("bookmark-content-edit:flat"));
    m_contentEdit->setPlainText(m_record->content());
    m_contentEdit->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_contentEdit->setLineWidth(1);
    grid->addWidget(rowLabel(mainFrame(), tr("Content:"), Qt::AlignRight | Qt::AlignTop), 6, 0);
    grid->addWidget(m_contentEdit, 6, 1);

    // created() gives a record without a creation date the time of now.
    m_createdEdit = addDateRow(7, tr("Create Date:"), m_record->created(), m_createdTouched);
    m_publishedEdit = addDateRow(8, tr("Published Date:"), m_record->published(), m_publishedTouched);
}

void BookmarkEditDialog::titleTextChanged(const QString &text)
{
    if (titleLabel())
        titleLabel()->setText(text.trimmed());
}

Bookmark BookmarkEditDialog::bookmark() const
{
    Bookmark copy = *m_record;
    copy.setTitle(m_titleEdit->text());
    copy.setUrl(m_urlEdit->text());
    copy.setCategory(m_categoryEdit->text());
    copy.setChannel(m_channelEdit->text());
    // The text edit may fold line ends; an untouched content stays as it was.
    if (m_contentEdit->document()->isModified())
        copy.setContent(m_contentEdit->toPlainText());
    if (m_createdTouched)
        copy.setCreated(m_createdEdit->dateTime());
    if (m_publishedTouched)
        copy.setPublished(m_publishedEdit->dateTime());
    bookmarkeditdialog::takeChoice(m_importanceCombo, copy);
    bookmarkeditdialog::takeChoice(m_ratingCombo, copy);
    copy.clearCachedPixmap();
    return copy;
}

void BookmarkEditDialog::accept()
{
    if (m_store) {
        // Gives the record its UUID, so that the copy carries the same one.
        m_store->removeBookmark(*m_record);
        Bookmark edited = bookmark();
        m_store->putBookmark(edited);
    }
    StudioDialog::accept();
}
