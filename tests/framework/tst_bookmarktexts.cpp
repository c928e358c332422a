/*
 * Checks what is shown for a bookmark: the text and title belonging to a numeric attribute code,
 * the lists of choices, and the icon picked by an ordered set of rules. initTestCase() first sets
 * the staff names and site hosts that the icon rows depend on. Icons returned by pointer are
 * compared by address, and those returned by value through cacheKey(), which copies share. One
 * SuffixIcons object serves the whole class, so its counter has to be reset before it is read.
 */
#include "framework/documents/bookmarkpictures.h"
#include "framework/documents/bookmarkhelper.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "support/datetext.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "tests/framework/bookmarktest.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QBuffer>
#include <QDataStream>

namespace {

// File icons by suffix: its own icon for ".c" files, none for ".none",
// the document image otherwise; counts the questions.
class SuffixIcons : public BookmarkHelper
{
public:
    // The three answers can be told apart by address: the member icon, a null pointer, and the
    // shared document image. The question is recorded before the suffix is looked at, so it counts
    // even when the answer is null.
    QPixmap *pixmapForFile(const Path &file) override
    {
        ++asked;
        lastPath = file.toString();
        if (file.suffix() == QLatin1String("c"))
            return &cIcon;
        // Null is a proper answer, and the icon lookup is expected to pass it on without putting
        // the document image in its place.
        if (file.suffix() == QLatin1String("none"))
            return nullptr;
        return documentPixmap();
    }
    // Tests compare against the address of this member, so it must live as long as the records
    // that may cache it. A QPixmap also needs the GUI application to exist before it is created.
    QPixmap cIcon{QSize(16, 16)};
    int asked = 0;
    QString lastPath;
};

// Severity and fill default to 0 so that neither decides the icon and the rules for title, URL and
// file are reached.
Bookmark record(const QString &url, const QString &title, int severity = 0, int fill = 0)
{
    return Bookmark(url, -1, -1, title, severity, fill, 0, QString(), 0);
}

} // namespace

class TestBookmarkTexts : public QObject
{
    Q_OBJECT

private:
    SuffixIcons m_icons;

private Q_SLOTS:
    void initTestCase()
    {
        // A pixmap made from a size alone has undefined content until it is filled.
        m_icons.cIcon.fill(Qt::red);
        // The third name is the beginning of the fourth, so the rows can check both a short name
        // and a longer one that starts with it.
        setProductStaffNames({QStringLiteral("Ann Staffer"), QStringLiteral("Bo Helper"), QStringLiteral("Cy"),
                              QStringLiteral("Cyrus Longname")});
        setProductSiteHost(ProductSite::Support, QStringLiteral("support.tessary.example"));
        setProductSiteHost(ProductSite::Feedback, QStringLiteral("ideas.tessary.example"));
        setProductSiteHost(ProductSite::Download, QStringLiteral("files.tessary.example"));
    }

    void mainSiteComesFromTheCompanyAddress()
    {
        // initTestCase() sets no host for Main, so it must already be known; the "main site" row
        // of itemIcons_data() relies on it.
        QCOMPARE(productSiteHost(ProductSite::Main), QStringLiteral("www.tessary.example"));
    }

    void texts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("severity");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<int>("hits");
        QTest::addColumn<QString>("expected");
        // Codes 2 and 3 read the same stored rating through different tables: 0 is "Normal" as
        // importance but "Unrated" as rating, and 4 is "High" or "4 Stars".
        QTest::newRow("importance of unrated") << 2 << 0 << 0 << false << 0 << "Normal";
        QTest::newRow("importance lowest") << 2 << 1 << 0 << false << 0 << "Lowest";
        QTest::newRow("importance low") << 2 << 2 << 0 << false << 0 << "Low";
        QTest::newRow("importance high") << 2 << 4 << 0 << false << 0 << "High";
        QTest::newRow("importance highest") << 2 << 5 << 0 << false << 0 << "Highest";
        QTest::newRow("rating unrated") << 3 << 0 << 0 << false << 0 << "Unrated";
        QTest::newRow("rating one") << 3 << 1 << 0 << false << 0 << "1 Star";
        QTest::newRow("rating three") << 3 << 3 << 0 << false << 0 << "3 Stars";
        QTest::newRow("rating five") << 3 << 5 << 0 << false << 0 << "5 Stars";
        QTest::newRow("pinned") << 10 << 0 << 0 << true << 0 << "Pinned";
        QTest::newRow("unpinned") << 10 << 0 << 0 << false << 0 << "Unpinned";
        QTest::newRow("severity none") << 19 << 0 << 0 << false << 0 << "(None)";
        QTest::newRow("severity find") << 19 << 0 << 1 << false << 0 << "Find";
        QTest::newRow("severity note") << 19 << 0 << 2 << false << 0 << "Note";
        QTest::newRow("severity warning") << 19 << 0 << 3 << false << 0 << "Warning";
        QTest::newRow("severity error") << 19 << 0 << 4 << false << 0 << "Error";
        QTest::newRow("severity fatal") << 19 << 0 << 5 << false << 0 << "Fatal";
        // Relevance is the hit count followed by a fixed word, so 1 gives "1 hits".
        QTest::newRow("relevance") << 26 << 0 << 0 << false << 3 << "3 hits";
        QTest::newRow("relevance of one hit") << 26 << 0 << 0 << false << 1 << "1 hits";
        // These codes have no wording of their own and show the plain value as text: a number,
        // "true", or the -1 of a record without a line.
        QTest::newRow("hits as value") << 6 << 0 << 0 << false << 12 << "12";
        QTest::newRow("pin marker as value") << 21 << 0 << 0 << true << 0 << "true";
        QTest::newRow("line as value") << 20 << 0 << 0 << false << 0 << "-1";
        // A value outside the six-entry tables shows nothing.
        QTest::newRow("rating 6") << 3 << 6 << 0 << false << 0 << "";
        QTest::newRow("importance of rating 6") << 2 << 6 << 0 << false << 0 << "";
        // Negative numbers need a check of their own; testing the upper end alone would let -1
        // index in front of the table.
        QTest::newRow("rating -1") << 3 << -1 << 0 << false << 0 << "";
        QTest::newRow("importance of rating -1") << 2 << -1 << 0 << false << 0 << "";
        QTest::newRow("rating far out") << 3 << 1000000 << 0 << false << 0 << "";
        QTest::newRow("severity 6") << 19 << 0 << 6 << false << 0 << "";
        QTest::newRow("severity -3") << 19 << 0 << -3 << false << 0 << "";
    }
    void texts()
    {
        QFETCH(int, code);
        QFETCH(int, rating);
        QFETCH(int, severity);
        QFETCH(bool, pinned);
        QFETCH(int, hits);
        QFETCH(QString, expected);
        Bookmark b = record(QStringLiteral("/a/b.c"), QStringLiteral("t"), severity);
        b.setRating(rating);
        b.setPinned(pinned);
        b.setHits(hits);
        QCOMPARE(b.text(code), expected);
    }

    void outOfRangeValuesAreKept()
    {
        Bookmark b = record(QStringLiteral("/a/b.c"), QStringLiteral("t"), 9);
        b.setRating(7);
        // The text is empty but the number stays 7. Limiting it to the known range on setting,
        // saving or loading would lose a value that the tables merely cannot name.
        QCOMPARE(b.text(3), QString());
        QCOMPARE(b.rating(), 7);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        b.save(out);
        QDataStream in(&bytes, QIODevice::ReadOnly);
        Bookmark loaded;
        loaded.load(in, 10);
        QCOMPARE(loaded.rating(), 7);
        QCOMPARE(loaded.severity(), 9);
        QVERIFY(loaded.text(19).isEmpty());
        // No severity icon: the rules go on to the file icon.
        QCOMPARE(bookmarkPixmap(loaded, 1, &m_icons), &m_icons.cIcon);
    }

    void dateTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("daysAgo");
        // Three date codes times six distances give eighteen rows.
        for (int code : {7, 8, 12}) {
            for (int days : {0, 1, 3, 9, 40, 400})
                QTest::addRow("code %d, %d days ago", code, days) << code << days;
        }
    }
    void dateTexts()
    {
        QFETCH(int, code);
        QFETCH(int, daysAgo);
        // Dates are counted back from now, because the group names are relative to the current
        // day.
        const QDateTime when = QDateTime::currentDateTime().addDays(-daysAgo);
        Bookmark b;
        if (code == 7)
            b.setLastVisited(when);
        else if (code == 8)
            b.setLastClosed(when);
        else
            b.setPublished(when);
        // This ties the text to dateGroupName(), and the two fixed words below keep the test from
        // resting on that function alone.
        QCOMPARE(b.text(code), dateGroupName(when.date()));
        if (daysAgo == 0)
            QCOMPARE(b.text(code), QStringLiteral("Today"));
        if (daysAgo == 1)
            QCOMPARE(b.text(code), QStringLiteral("Yesterday"));
    }

    void attributeTitles_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        // The position in the table is the attribute code, so the 27 entries must match the loop's
        // 0 to 26; a new code needs both changed. Codes 0 and 1 share "Title", and an empty entry
        // is a code without a title, such as 21, the pin column, whose title sits under code 10.
        const char *const expected[] = {"Title", "Title", "Importance", "Rating", "", "File", "",
                                        "Last Visited", "Last Closed", "Category", "Pin", "Site", "Published",
                                        "", "", "Project", "Channel", "", "", "Severity", "Line", "", "",
                                        "", "", "File Type", "Relevance"};
        for (int code = 0; code <= 26; ++code)
            QTest::addRow("code %d", code) << code << QString::fromLatin1(expected[code]);
        // One past the end, one before the start and one far out must give an empty title, not a
        // read outside the table.
        QTest::newRow("27") << 27 << "";
        QTest::newRow("-1") << -1 << "";
        QTest::newRow("1000") << 1000 << "";
    }
    void attributeTitles()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QCOMPARE(Bookmark::attributeTitle(code), title);
    }

    void choices()
    {
        const QList<BookmarkChoice> importance = bookmarkChoices(2);
        // Entry 0 is called "Unrated" in this list, although text(2) of a record with rating 0
        // says "Normal".
        const QStringList importanceTexts = {"Unrated", "Lowest", "Low", "Normal", "High", "Highest"};
        QCOMPARE(importance.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(importance.at(i).text, importanceTexts.at(i));
            QVERIFY(importance.at(i).pixmap.isNull());
        }
        const QList<BookmarkChoice> rating = bookmarkChoices(3);
        const QStringList ratingTexts = {"Unrated", "1 Star", "2 Stars", "3 Stars", "4 Stars", "5 Stars"};
        const QPixmap *ratingPixmaps[] = {unratedPixmap(), rating1StarPixmap(), rating2StarsPixmap(),
                                          rating3StarsPixmap(), rating4StarsPixmap(), rating5StarsPixmap()};
        QCOMPARE(rating.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(rating.at(i).text, ratingTexts.at(i));
            // The choice holds a copy of the pixmap, so addresses differ and the shared cache key
            // is what proves it is the same image.
            QCOMPARE(rating.at(i).pixmap.cacheKey(), ratingPixmaps[i]->cacheKey());
            QCOMPARE(rating.at(i).pixmap.size(), QSize(80, 16));
            // The index is the stored rating.
            Bookmark b;
            // Storing the list index as rating must give back the text of that entry, for instance
            // index 2 and "2 Stars". Reordering the list would change the meaning of stored
            // ratings.
            b.setRating(i);
            QCOMPARE(b.text(3), rating.at(i).text);
        }
        // Attributes without a fixed set of values offer no choices.
        QVERIFY(bookmarkChoices(7).isEmpty());
        QVERIFY(bookmarkChoices(0).isEmpty());
    }

    void mentions_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        // A name counts after a dash and a blank, or after "- comment added by", and upper and
        // lower case must match. The name at the start of a title or directly behind a dash does
        // not count.
        QTest::newRow("after a dash") << "Release notes - Ann Staffer" << "Ann Staffer" << true;
        QTest::newRow("comment") << "Idea- comment added by Bo" << "Bo" << true;
        QTest::newRow("case matters") << "Notes - ann staffer" << "Ann Staffer" << false;
        QTest::newRow("no dash") << "Ann Staffer wrote" << "Ann Staffer" << false;
        QTest::newRow("dash without blanks") << "Notes-Ann" << "Ann" << false;
    }
    void mentions()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(record(QStringLiteral("/x"), title).mentions(name), expected);
    }

    // One record per rule, and the cases where an earlier rule wins.
    void itemIcons_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("severity");
        QTest::addColumn<int>("fill");
        QTest::addColumn<QString>("icon");
        QTest::newRow("find result") << "/a.c" << "t" << 1 << 0 << "findResult";
        QTest::newRow("note") << "/a.c" << "t" << 2 << 0 << "note";
        QTest::newRow("warning") << "/a.c" << "t" << 3 << 0 << "warning";
        QTest::newRow("error") << "/a.c" << "t" << 4 << 0 << "error";
        // Severities 4 and 5 have different texts but share one icon.
        QTest::newRow("fatal") << "/a.c" << "t" << 5 << 0 << "error";
        // This record also fits the rules for fill, staff, a state at the end, a release, the
        // feedback site and a feed, so it fails if one of them is asked before severity.
        QTest::newRow("error beats everything")
            << "https://ideas.tessary.example/x.rss" << "Tessary for ARM Released - Ann Staffer [updated]" << 4
            << 7 << "error";
        QTest::newRow("fill") << "/a.c" << "t" << 0 << 2 << "fill";
        QTest::newRow("fill beats a feed") << "https://example.org/feed.rss" << "t" << 0 << 2 << "fill";
        QTest::newRow("staff") << "https://example.org/" << "Answer - Bo Helper" << 0 << 0 << "staff";
        QTest::newRow("staff, long form") << "https://example.org/" << "x - Cyrus Longname" << 0 << 0 << "staff";
        // The title fits both the staff and the comment rule; asked the other way round, staff
        // comments would look like those of strangers.
        QTest::newRow("staff beats comment")
            << "https://example.org/" << "Idea - comment added by Cy" << 0 << 0 << "staff";
        QTest::newRow("comment") << "https://example.org/" << "Idea - comment added by Dee" << 0 << 0 << "comment";
        QTest::newRow("support site") << "https://support.tessary.example/t/1" << "t" << 0 << 0 << "comment";
        QTest::newRow("updated") << "https://example.org/" << "Faster builds [updated]" << 0 << 0 << "idea";
        QTest::newRow("under review") << "https://example.org/" << "x [is now under review]" << 0 << 0 << "idea";
        QTest::newRow("completed") << "https://example.org/" << "x [is now completed]" << 0 << 0 << "completed";
        // Only the tag at the very end counts: "[is now completed] [updated]" ends in "[updated]"
        // and gives the idea icon, not the completed one.
        QTest::newRow("completed, then updated")
            << "https://example.org/" << "x [is now completed] [updated]" << 0 << 0 << "idea";
        QTest::newRow("declined") << "https://example.org/" << "x [is now declined]" << 0 << 0 << "declined";
        QTest::newRow("planned") << "https://example.org/" << "x [is now planned]" << 0 << 0 << "idea";
        QTest::newRow("started") << "https://example.org/" << "x [is now started]" << 0 << 0 << "idea";
        // With a word after the tag no state is recognised, no later rule fits either, and the
        // lookup ends at the document image.
        QTest::newRow("state not at the end")
            << "https://example.org/" << "x [is now completed] soon" << 0 << 0 << "document";
        QTest::newRow("feedback site") << "https://ideas.tessary.example/i/2" << "t" << 0 << 0 << "idea";
        // The word needs a blank in front: "New Package out" matches, "Package out" two rows down
        // does not. Case is ignored, as "LIBRARY" shows.
        QTest::newRow("package after a blank") << "https://example.org/" << "New Package out" << 0 << 0
                                               << "package";
        QTest::newRow("library") << "https://example.org/" << "A LIBRARY update" << 0 << 0 << "package";
        QTest::newRow("package at the start") << "https://example.org/" << "Package out" << 0 << 0 << "document";
        // Unlike the package words, this one matches at the very start of a title.
        QTest::newRow("screencast") << "https://example.org/" << "ScreenCast: debugging" << 0 << 0 << "video";
        QTest::newRow("video") << "https://example.org/" << "A Video tour" << 0 << 0 << "video";
        QTest::newRow("release") << "https://example.org/" << "Tessary for ARM 5.3 Released" << 0 << 0
                                 << "favorites";
        // The product name without "Released" is not enough.
        QTest::newRow("release needs both") << "https://example.org/" << "Tessary for ARM 5.3" << 0 << 0
                                            << "document";
        QTest::newRow("main site") << "https://www.tessary.example/news" << "t" << 0 << 0 << "favorites";
        QTest::newRow("download site") << "https://files.tessary.example/x.zip" << "t" << 0 << 0 << "favorites";
        QTest::newRow("rss") << "https://example.org/feed.rss" << "t" << 0 << 0 << "news";
        QTest::newRow("xml") << "https://example.org/feed.xml" << "t" << 0 << 0 << "news";
        QTest::newRow("atom") << "https://example.org/feed.atom" << "t" << 0 << 0 << "news";
        QTest::newRow("C file") << "/src/main.c" << "" << 0 << 0 << "c";
        QTest::newRow("file without icon") << "/src/main.none" << "" << 0 << 0 << "null";
        QTest::newRow("other file") << "/src/notes.txt" << "" << 0 << 0 << "document";
        QTest::newRow("no suffix") << "/src/Makefile" << "" << 0 << 0 << "document";
        // Severity 8 has no icon, so it acts like 0 and leaves the decision to the rules after it.
        QTest::newRow("unknown severity") << "/src/Makefile" << "" << 8 << 0 << "document";
    }
    void itemIcons()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(int, severity);
        QFETCH(int, fill);
        QFETCH(QString, icon);
        // Short words stand for pixmap addresses, so a failing row can be read by name. The fill
        // entry is built for fill 2, the value used in the rows that expect it.
        const QHash<QString, QPixmap *> icons = {
            {"findResult", findResultPixmap()}, {"note", notePixmap()},
            {"warning", warningPixmap()},       {"error", errorPixmap()},
            {"fill", bookmarkFillPixmap(2)},    {"staff", staffPixmap()},
            {"comment", commentPixmap()},       {"idea", ideaPixmap()},
            {"completed", completedPixmap()},   {"declined", declinedPixmap()},
            {"package", packagePixmap()},       {"video", toggleDocksPixmap()},
            {"favorites", favoritesPixmap()},   {"news", newsItemPixmap()},
            {"c", &m_icons.cIcon},              {"null", nullptr},
            {"document", documentPixmap()},
        };
        // value() returns null for an unknown word, which is also the right answer for "null";
        // without this check a misspelt word could pass for an expected null.
        QVERIFY(icons.contains(icon));
        Bookmark b = record(url, title, severity, fill);
        QCOMPARE(bookmarkPixmap(b, 1, &m_icons), icons.value(icon));
        // The item icon never fills the cache.
        QCOMPARE(b.cachedPixmap(), nullptr);
    }

    void fileIconGetsTheUrlAsPath()
    {
        // The helper is shared with the other tests, so questions asked earlier must not count
        // here.
        m_icons.asked = 0;
        Bookmark b = record(QStringLiteral("/src/lib/util.c"), QString());
        QCOMPARE(bookmarkPixmap(b, 1, &m_icons), &m_icons.cIcon);
        // One lookup asks for the file icon once, with the URL handed over unchanged as the path.
        QCOMPARE(m_icons.asked, 1);
        QCOMPARE(m_icons.lastPath, QStringLiteral("/src/lib/util.c"));
        // Without file icons, a file gets the document image.
        QCOMPARE(bookmarkPixmap(b, 1, nullptr), documentPixmap());
    }

    void pinColumn_data()
    {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("icon");
        QTest::newRow("unpinned") << false << 0 << "blank";
        QTest::newRow("pinned") << true << 0 << "pinned";
        QTest::newRow("warning") << false << 3 << "warning";
        // Severity goes before the pin: a pinned error shows the error icon, and the pin marker
        // appears only at severity 0.
        QTest::newRow("pinned error") << true << 4 << "error";
    }
    void pinColumn()
    {
        QFETCH(bool, pinned);
        QFETCH(int, severity);
        QFETCH(QString, icon);
        const QHash<QString, QPixmap *> icons = {{"blank", blankPixmap()},
                                                 {"pinned", pinnedMarkerPixmap()},
                                                 {"warning", warningPixmap()},
                                                 {"error", errorPixmap()}};
        Bookmark b = record(QStringLiteral("/src/main.c"), QString(), severity);
        b.setPinned(pinned);
        QPixmap other;
        // A foreign pixmap is planted under code 21, so the result tells whether the cache was
        // consulted.
        b.setCachedPixmap(&other, 21);
        QPixmap *result = bookmarkPixmap(b, 21, &m_icons);
        // At severity 0 the pin image is returned although the planted one is stored under the
        // same code.
        if (severity == 0) {
            QCOMPARE(result, icons.value(icon));
            // Neither read nor reset for the pin column.
            QCOMPARE(b.cachedPixmap(), &other);
        } else {
            // The cache answers for its own code.
            QCOMPARE(result, &other);
            // With the cache emptied the rules run again and find the severity icon that the
            // planted pixmap had hidden.
            b.clearCachedPixmap();
            QCOMPARE(bookmarkPixmap(b, 21, &m_icons), icons.value(icon));
        }
    }

    void oneEntryCache()
    {
        Bookmark b = record(QStringLiteral("/src/main.c"), QString());
        // The call returns a copy of the image and leaves the original's address in the record
        // under code 5.
        const QPixmap header = bookmarkAttributePixmap(b, 5, &m_icons);
        QCOMPARE(header.cacheKey(), m_icons.cIcon.cacheKey());
        QCOMPARE(b.cachedPixmap(), &m_icons.cIcon);
        QCOMPARE(b.cachedPixmapKey(), 5);
        // Changed so that the rules would choose another icon: the cache answers.
        b.setSeverity(4);
        // Setting the severity does not empty the cache, so the file icon is still returned
        // although severity 4 would now choose the error icon. Code that changes a record has to
        // clear the cache if a new icon should show.
        QCOMPARE(bookmarkPixmap(b, 5, &m_icons), &m_icons.cIcon);
        // Another code empties the cache and runs the rules.
        QCOMPARE(bookmarkPixmap(b, 1, &m_icons), errorPixmap());
        QCOMPARE(b.cachedPixmap(), nullptr);
        QCOMPARE(b.cachedPixmapKey(), 0);
        // Copies carry the cache.
        bookmarkAttributePixmap(b, 19, &m_icons);
        const Bookmark copy(b);
        // The copy holds the same address, not an image of its own, so the pixmap has to outlive
        // both records.
        QCOMPARE(copy.cachedPixmap(), errorPixmap());
        QCOMPARE(copy.cachedPixmapKey(), 19);
    }

    void attributeIcons_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("icon");
        QTest::newRow("importance") << 2 << "exclamation";
        QTest::newRow("rating") << 3 << "favorites";
        QTest::newRow("file") << 5 << "c";
        QTest::newRow("last visited") << 7 << "calendar";
        QTest::newRow("last closed") << 8 << "calendar";
        QTest::newRow("published") << 12 << "calendar";
        QTest::newRow("project") << 15 << "project";
        // The severity header takes the icon of the item itself; this record has severity 0, so
        // the rules go on to the file icon.
        QTest::newRow("severity") << 19 << "c";
        QTest::newRow("title") << 1 << "folder";
        QTest::newRow("category") << 9 << "folder";
        // A code without a picture of its own gets the folder, as title and category do.
        QTest::newRow("unknown") << 99 << "folder";
    }
    void attributeIcons()
    {
        QFETCH(int, code);
        QFETCH(QString, icon);
        const QHash<QString, QPixmap *> icons = {{"exclamation", exclamationPixmap()},
                                                 {"favorites", favoritesPixmap()},
                                                 {"c", &m_icons.cIcon},
                                                 {"calendar", calendarPixmap()},
                                                 {"project", projectPixmap()},
                                                 {"folder", folderPixmap()}};
        Bookmark b = record(QStringLiteral("/src/main.c"), QString());
        QCOMPARE(bookmarkAttributePixmap(b, code, &m_icons).cacheKey(), icons.value(icon)->cacheKey());
        // Only the two codes that go through the item icon leave an entry in the cache; fixed
        // images such as the calendar leave the key at 0.
        const bool caches = code == 5 || code == 19;
        QCOMPARE(b.cachedPixmapKey(), caches ? code : 0);
    }

    void attributeIconWithoutItemIcon()
    {
        Bookmark b = record(QStringLiteral("/src/main.none"), QString());
        // The helper answers null for ".none", and the header turns that into an empty pixmap
        // instead of reading through the pointer.
        QVERIFY(bookmarkAttributePixmap(b, 5, &m_icons).isNull());
        QCOMPARE(b.cachedPixmap(), nullptr);
        // The code is recorded even though no pixmap was found, so a key other than 0 does not
        // mean that the cached pointer can be used.
        QCOMPARE(b.cachedPixmapKey(), 5);
    }
};

TESSARY_GUI_TEST_MAIN(TestBookmarkTexts)
#include "tst_bookmarktexts.moc"
