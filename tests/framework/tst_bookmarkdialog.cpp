/*
 * Drives an edit dialog for one bookmark through its widgets and checks what reaches a store kept
 * in memory. A test builds a record, opens the dialog on a pointer to it, compares the fields
 * shown, changes some, and calls accept() or reject() directly. The outcome is then read from the
 * store under the UUID of the edited record or, where no store is passed, from the dialog's copy
 * and the caller's record. Slots with a _data() twin run once per row.
 */
#include "framework/documents/bookmarkeditdialog.h"

#include "support/bookmark.h"
#include "framework/documents/bookmarkstore.h"
#include "tests/guitest.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QDateTimeEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QUuid>

namespace {

// A history list in memory: records by UUID, each operation giving the
// record a UUID first and noting a change.
class MemoryStore : public BookmarkStore
{
public:
    void removeBookmark(Bookmark &record) override
    {
        // QMap::remove() returns how many entries went, so removing a record that is not in the
        // map leaves the counter alone.
        if (entries.remove(record.uuid()) > 0)
            ++changes;
    }
    void putBookmark(Bookmark &record) override
    {
        // uuid() runs before insert() copies the record, so the stored copy carries the same UUID
        // as its key. A second put under that key replaces the entry, yet still counts as a
        // change.
        entries.insert(record.uuid(), record);
        ++changes;
    }

    // value() on an absent key gives a default-constructed Bookmark, not an error; keys() tells
    // what is really there.
    QMap<QUuid, Bookmark> entries;
    int changes = 0;
};

Bookmark record(const QString &title, int rating, const QString &category)
{
    // Line and column are -1, a page without a position.
    Bookmark bookmark(QStringLiteral("https://example.org/page.html"), -1, -1, title, 0, 0, rating,
                      QStringLiteral("news"), 0);
    bookmark.setCategory(category);
    return bookmark;
}

} // namespace

class TestBookmarkDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void category_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("shown");
        // The same column is the expectation before and after accept(): an empty category shows as
        // "Uncategorized" in the field and is "Uncategorized" again when read from the store.
        QTest::newRow("empty") << QString() << QStringLiteral("Uncategorized");
        QTest::newRow("named") << QStringLiteral("Reading") << QStringLiteral("Reading");
    }

    void category()
    {
        QFETCH(QString, category);
        QFETCH(QString, shown);
        MemoryStore store;
        Bookmark edited = record(QStringLiteral("Page"), 0, category);
        BookmarkEditDialog dialog(&store, &edited);
        QCOMPARE(dialog.categoryEdit()->text(), shown);
        dialog.accept();
        QCOMPARE(store.entries.value(edited.uuid()).category(), shown);
    }

    void rating_data()
    {
        // Importance and rating are two views of one stored number, and that number follows the
        // rating list. In the second row the record starts at 2, importance index 4 is picked, the
        // rating list is left alone, and 2 is still stored.
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("importanceChoice"); // -1: leave it
        QTest::addColumn<int>("ratingChoice");     // -1: leave it
        QTest::addColumn<QString>("importanceShown");
        QTest::addColumn<int>("stored");

        QTest::newRow("unrated, unchanged") << 0 << -1 << -1 << QStringLiteral("Normal") << 0;
        QTest::newRow("High with two stars") << 2 << 4 << -1 << QStringLiteral("Low") << 2;
        QTest::newRow("rating chosen last wins") << 1 << 5 << 4 << QStringLiteral("Lowest") << 4;
        // 9 has no entry in either list, so both show nothing selected, and accept() must not turn
        // that into 0 or -1.
        QTest::newRow("a number outside the lists is kept") << 9 << -1 << -1 << QString() << 9;
    }

    void rating()
    {
        QFETCH(int, rating);
        QFETCH(int, importanceChoice);
        QFETCH(int, ratingChoice);
        QFETCH(QString, importanceShown);
        QFETCH(int, stored);
        MemoryStore store;
        Bookmark edited = record(QStringLiteral("Page"), rating, QString());
        BookmarkEditDialog dialog(&store, &edited);
        QCOMPARE(dialog.importanceCombo()->currentText(), importanceShown);
        // The index in the rating list is the rating itself from 0 to 5; a larger number gives -1,
        // no selection.
        QCOMPARE(dialog.ratingCombo()->currentIndex(), rating <= 5 ? rating : -1);
        if (rating == 0) {
            const QIcon unrated = dialog.ratingCombo()->itemIcon(0);
            QCOMPARE(dialog.ratingCombo()->itemIcon(dialog.ratingCombo()->currentIndex()).cacheKey(),
                     unrated.cacheKey());
            QVERIFY(dialog.ratingCombo()->currentText().isEmpty());
        }
        // Importance is picked before rating, so in the row with 5 and then 4 the rating is the
        // later choice, and 4 is stored.
        if (importanceChoice >= 0)
            dialog.importanceCombo()->setCurrentIndex(importanceChoice);
        if (ratingChoice >= 0)
            dialog.ratingCombo()->setCurrentIndex(ratingChoice);
        dialog.accept();
        QCOMPARE(store.entries.value(edited.uuid()).rating(), stored);
    }

    void creationDate()
    {
        MemoryStore store;
        Bookmark fresh = record(QStringLiteral("Page"), 0, QString());
        const QDateTime before = QDateTime::currentDateTime();
        BookmarkEditDialog dialog(&store, &fresh);
        const QDateTime after = QDateTime::currentDateTime();
        const QDateTime created = fresh.created();
        // The date must lie between the two clock readings around the constructor, so it is given
        // while the dialog opens, and to the caller's record, since it is read from there.
        QVERIFY(created >= before && created <= after);
        // Qt::ISODate text has no milliseconds, so the field is compared to the second; the stored
        // date further down must match in full.
        QCOMPARE(dialog.createdEdit()->dateTime().toString(Qt::ISODate), created.toString(Qt::ISODate));
        dialog.accept();
        QCOMPARE(store.entries.value(fresh.uuid()).created(), created);

        Bookmark dated = record(QStringLiteral("Old"), 0, QString());
        // The 890 milliseconds let the exact comparison at the end notice a date cut to whole
        // seconds.
        const QDateTime then(QDate(2019, 3, 4), QTime(5, 6, 7, 890));
        dated.setCreated(then);
        BookmarkEditDialog second(&store, &dated);
        // Opening the dialog fills in a missing creation date but leaves an existing one as it
        // was.
        QCOMPARE(dated.created(), then);
        second.accept();
        // Untouched dates keep their exact value; a record without a
        // publishing date keeps none.
        QCOMPARE(store.entries.value(dated.uuid()).created(), then);
        QVERIFY(!store.entries.value(dated.uuid()).published().isValid());
    }

    void editedDates()
    {
        MemoryStore store;
        Bookmark edited = record(QStringLiteral("Page"), 0, QString());
        BookmarkEditDialog dialog(&store, &edited);
        // The record starts without a publishing date, so the stored one can come only from the
        // field.
        const QDateTime published(QDate(2021, 7, 8), QTime(9, 10, 11));
        dialog.publishedEdit()->setDateTime(published);
        dialog.accept();
        QCOMPARE(store.entries.value(edited.uuid()).published(), published);
    }

    // Accepting twice keeps one entry under one UUID; Cancel touches nothing.
    void acceptTwiceAndCancel()
    {
        MemoryStore store;
        Bookmark edited = record(QStringLiteral("Page"), 0, QString());
        {
            BookmarkEditDialog dialog(&store, &edited);
            dialog.titleEdit()->setText(QStringLiteral("First"));
            dialog.accept();
            // accept() is a plain call here and the dialog lives on, so it can be edited and
            // accepted again.
            dialog.titleEdit()->setText(QStringLiteral("Second"));
            dialog.accept();
        }
        QCOMPARE(store.entries.keys(), QList<QUuid>{edited.uuid()});
        QCOMPARE(store.entries.first().title(), QStringLiteral("Second"));
        QCOMPARE(store.entries.first().uuid(), edited.uuid());

        const int changes = store.changes;
        Bookmark other = record(QStringLiteral("Other"), 0, QString());
        {
            BookmarkEditDialog dialog(&store, &other);
            dialog.titleEdit()->setText(QStringLiteral("Changed"));
            dialog.reject();
        }
        // The counter also catches a put that overwrites an entry, which the list of keys alone
        // would not show.
        QCOMPARE(store.changes, changes);
        QCOMPARE(store.entries.keys(), QList<QUuid>{edited.uuid()});
        QCOMPARE(other.title(), QStringLiteral("Other"));
    }

    void contentByteForByte_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("markup and line breaks") << QStringLiteral("<b>bold</b>\nsecond line\n\n  indented &amp;");
        // The text widget turns "\r\n" and "\r" into "\n", so this content survives only if an
        // untouched text is not read back from the widget.
        QTest::newRow("carriage returns") << QStringLiteral("one\r\ntwo\rthree");
        QTest::newRow("empty") << QString();
    }

    void contentByteForByte()
    {
        QFETCH(QString, content);
        MemoryStore store;
        Bookmark edited = record(QStringLiteral("Page"), 0, QString());
        edited.setContent(content);
        BookmarkEditDialog dialog(&store, &edited);
        // Only emptiness is compared, because the widget's line ends may differ from the record's.
        QCOMPARE(dialog.contentEdit()->toPlainText().isEmpty(), content.isEmpty());
        dialog.accept();
        QCOMPARE(store.entries.value(edited.uuid()).content().toUtf8(), content.toUtf8());

        BookmarkEditDialog again(&store, &edited);
        again.contentEdit()->setPlainText(QStringLiteral("<i>new</i>\nline"));
        // setPlainText() leaves the document marked as unmodified, so the flag is set by hand to
        // stand for a user's typing.
        again.contentEdit()->document()->setModified(true);
        again.accept();
        QCOMPARE(store.entries.value(edited.uuid()).content(), QStringLiteral("<i>new</i>\nline"));
    }

    void titleBand_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("band");
        QTest::newRow("plain") << QStringLiteral("News") << QStringLiteral("News");
        QTest::newRow("surrounding blanks") << QStringLiteral("  Spaced out \t") << QStringLiteral("Spaced out");
        QTest::newRow("empty") << QString() << QString();
    }

    void titleBand()
    {
        QFETCH(QString, typed);
        QFETCH(QString, band);
        // The outer blanks show that trimming is for the band alone: the label drops them, while
        // the record's title keeps them to the end.
        Bookmark edited = record(QStringLiteral("  Opening title  "), 0, QString());
        BookmarkEditDialog dialog(nullptr, &edited);
        QVERIFY(dialog.titleLabel());
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Opening title"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Bookmark"));
        dialog.titleEdit()->setText(typed);
        // The band follows the title field at once, before accept(). Blanks and tabs go at both
        // ends, while the one between the words stays.
        QCOMPARE(dialog.titleLabel()->text(), band);
        // Without a store, OK only closes the dialog.
        dialog.accept();
        QCOMPARE(edited.title(), QStringLiteral("  Opening title  "));
    }

    void fieldsOfTheCopy()
    {
        Bookmark edited = record(QStringLiteral("Page"), 3, QStringLiteral("Reading"));
        // The site derived from the URL is cached in the record.
        QCOMPARE(edited.value(11).toString(), QStringLiteral("example.org"));
        BookmarkEditDialog dialog(nullptr, &edited);
        QCOMPARE(dialog.urlEdit()->text(), QStringLiteral("https://example.org/page.html"));
        QCOMPARE(dialog.channelEdit()->text(), QStringLiteral("news"));
        dialog.urlEdit()->setText(QStringLiteral("https://example.com/other"));
        dialog.channelEdit()->setText(QStringLiteral("feed"));
        dialog.categoryEdit()->setText(QStringLiteral("Later"));
        Bookmark copy = dialog.bookmark();
        QCOMPARE(copy.url(), QStringLiteral("https://example.com/other"));
        // The site was already read once as example.org, so a copy that changed its URL but kept
        // the cached site would fail here.
        QCOMPARE(copy.value(11).toString(), QStringLiteral("example.com"));
        QCOMPARE(copy.channel(), QStringLiteral("feed"));
        QCOMPARE(copy.category(), QStringLiteral("Later"));
        QCOMPARE(copy.rating(), 3);
        // bookmark() applies the fields to a copy, and the caller's record keeps its old URL.
        QCOMPARE(edited.url(), QStringLiteral("https://example.org/page.html"));
    }
};

// The class with Q_OBJECT sits in a .cpp file, so its meta-object code has to be included below
// it.
TESSARY_GUI_TEST_MAIN(TestBookmarkDialog)
#include "tst_bookmarkdialog.moc"
