#pragma once

#include "support/bookmark.h"
#include "widgets/dialogs/studiodialog.h"

class BookmarkStore;
class QDateTimeEdit;
class QPlainTextEdit;
class StudioComboBox;
class StudioLineEdit;

// Edits one bookmark record: title, URL, category, importance, rating,
// channel, content and the creation and publishing dates. OK replaces the
// record in its store (keyed by UUID) by the edited copy; without a store
// OK only closes the dialog.
//
// The record keeps one number for importance and rating; both choice lists
// index it and the rating, written last, is the one kept. The content is
// plain text, so an unchanged content comes back byte for byte, and a date
// left untouched keeps its exact value (a record without a publishing date
// keeps none). The record is changed only by being given a creation date
// (at construction, when it had none) and a UUID (on OK).
class BookmarkEditDialog : public StudioDialog
{
    Q_OBJECT

public:
    // Neither the store nor the record is owned; both outlive the dialog.
    BookmarkEditDialog(BookmarkStore *store, Bookmark *record, QWidget *parent = nullptr,
                       const char *name = nullptr);

    // A copy of the record with the dialog's values put in.
    Bookmark bookmark() const;

    StudioLineEdit *titleEdit() const { return m_titleEdit; }
    StudioLineEdit *categoryEdit() const { return m_categoryEdit; }
    StudioLineEdit *urlEdit() const { return m_urlEdit; }
    StudioLineEdit *channelEdit() const { return m_channelEdit; }
    StudioComboBox *importanceCombo() const { return m_importanceCombo; }
    StudioComboBox *ratingCombo() const { return m_ratingCombo; }
    QDateTimeEdit *publishedEdit() const { return m_publishedEdit; }
    QDateTimeEdit *createdEdit() const { return m_createdEdit; }
    QPlainTextEdit *contentEdit() const { return m_contentEdit; }

public Q_SLOTS:
    // The title band shows the text without surrounding white space.
    void titleTextChanged(const QString &text);
    void accept() override;

private:
    void buildRows();
    StudioLineEdit *addLineRow(int row, const QString &label, const QString &hint, const QString &text,
                               const char *objectName);
    QDateTimeEdit *addDateRow(int row, const QString &label, const QDateTime &value, bool &touched);

    StudioLineEdit *m_titleEdit = nullptr;
    StudioLineEdit *m_categoryEdit = nullptr;
    StudioLineEdit *m_urlEdit = nullptr;
    StudioLineEdit *m_channelEdit = nullptr;
    StudioComboBox *m_importanceCombo = nullptr;
    StudioComboBox *m_ratingCombo = nullptr;
    QDateTimeEdit *m_publishedEdit = nullptr;
    QDateTimeEdit *m_createdEdit = nullptr;
    QPlainTextEdit *m_contentEdit = nullptr;
    BookmarkStore *m_store;
    Bookmark *m_record;
    bool m_publishedTouched = false;
    bool m_createdTouched = false;
};
