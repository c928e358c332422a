// One selection look in every kind of list: a selected row of a list view,
// a tree widget (its style sheet), a plain list box (the target list's kind)
// and a chooser's match list shows the same fill, probed on the screen at
// the row's middle, where a vertical gradient has one colour whatever the
// row's height; and the dark text the fill wants.

#include "widgets/kernel/selectionlook.h"

#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include "tests/guitest.h"

#include <QImage>
#include <QPainter>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>

namespace {

// A shown, focused view with three rows, the middle one selected, and where
// that row lies in the view's viewport.
struct Shown
{
    std::unique_ptr<QAbstractScrollArea> view;
    std::function<QRect()> selectedRow;
};

Shown listView()
{
    auto view = std::make_unique<StudioListView>();
    view->addColumn(QStringLiteral("Name"), 200);
    view->setAllColumnsShowFocus(true);
    StudioListViewItem *after = nullptr;
    QList<StudioListViewItem *> rows;
    for (const char *text : {"first", "second", "third"}) {
        after = new StudioListViewItem(view.get(), after, QString::fromLatin1(text));
        rows << after;
    }
    rows.at(1)->setSelected(true);
    QTreeWidget *tree = view.get();
    QTreeWidgetItem *row = rows.at(1);
    return {std::move(view), [tree, row] { return tree->visualItemRect(row); }};
}

Shown treeWidget()
{
    auto view = std::make_unique<StudioTreeWidget>();
    view->setColumnCount(1);
    QList<QTreeWidgetItem *> rows;
    for (const char *text : {"first", "second", "third"}) {
        auto *row = new StudioTreeWidgetItem(view.get());
        row->setText(0, QString::fromLatin1(text));
        rows << row;
    }
    rows.at(1)->setSelected(true);
    QTreeWidget *tree = view.get();
    QTreeWidgetItem *row = rows.at(1);
    return {std::move(view), [tree, row] { return tree->visualItemRect(row); }};
}

Shown listBox()
{
    auto view = std::make_unique<StudioListBox>();
    for (const char *text : {"first", "second", "third"})
        view->insertItem(QString::fromLatin1(text));
    view->setSelected(1, true);
    StudioListBox *list = view.get();
    return {std::move(view), [list] { return list->visualItemRect(list->QListWidget::item(1)); }};
}

Shown chooser()
{
    auto view = std::make_unique<StudioListBox>();
    for (const char *text : {"first", "second", "third"}) {
        MatchIterator::Match match;
        match.text = QString::fromLatin1(text);
        view->insertItem(new MatchListBoxItem(match));
    }
    view->setSelected(1, true);
    StudioListBox *list = view.get();
    return {std::move(view), [list] { return list->visualItemRect(list->QListWidget::item(1)); }};
}

Shown (*const makers[])() = {listView, treeWidget, listBox, chooser};

// The focused selection's colour half-way down, as the helper paints it.
QColor expectedMiddle(int height)
{
    QImage image(4, height, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    selectionlook::paint(&painter, image.rect(), true);
    painter.end();
    return image.pixelColor(2, height / 2);
}

} // namespace

class TestSelectionLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneFillInEveryKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("list view") << 0;
        QTest::newRow("tree widget") << 1;
        QTest::newRow("list box") << 2;
        QTest::newRow("chooser") << 3;
    }
    void oneFillInEveryKind()
    {
        QFETCH(int, kind);
        Shown shown = makers[kind]();
        QAbstractScrollArea *view = shown.view.get();
        view->resize(240, 160);
        view->show();
        view->activateWindow();
        view->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QVERIFY(view->hasFocus());
        const QRect row = shown.selectedRow();
        QVERIFY(row.height() > 4);
        const QImage image = view->viewport()->grab().toImage();
        const QColor expected = expectedMiddle(row.height());
        // Right of the text, in the middle row and the rows around it.
        const int x = view->viewport()->width() - 20;
        for (int dy : {-1, 0, 1})
            GUITEST_VERIFY_COLOR(image, QPoint(x, row.top() + row.height() / 2 + dy), expected, 10);
        // The rows around it are not selected.
        QVERIFY(!guitest::colorsNear(image.pixelColor(x, row.top() - 3), expected, 10));
        QVERIFY(!guitest::colorsNear(image.pixelColor(x, row.bottom() + 4), expected, 10));
    }

    // The text on the fill: the gradient's own dark colour, legible on it in
    // both states, and the one the style sheets name.
    void darkTextOnTheFill_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("focused") << true;
        QTest::newRow("unfocused") << false;
    }
    void darkTextOnTheFill()
    {
        QFETCH(bool, focused);
        const QColor text = selectionlook::textColor(focused);
        for (const QColor &stop : selectionlook::gradient(focused).stops())
            QVERIFY2(qGray(stop.rgb()) - qGray(text.rgb()) > 150, qPrintable(stop.name()));
        const QString rules = selectionlook::styleSheetRules(QStringLiteral("QListView::item"));
        QVERIFY2(rules.contains(QStringLiteral("color:") + text.name()), qPrintable(rules));
    }
};

TESSARY_GUI_TEST_MAIN(TestSelectionLook)
#include "tst_selectionlook.moc"
