/*
 * Tests the path list editor, the search file map, the tree that edits such a map, and a combo box
 * that leaves the wheel alone while unfocused. The map holds exact file pairs and, when addMapping
 * is told to derive, also root pairs: what remains of both paths once their common tail is cut
 * off. Lookup answers from the file pairs, mapByRoots from the root pairs. The map editor works on
 * a copy of the map it is given and shows both kinds of pair as rows. Each test function builds
 * its own objects, so none relies on what another left behind.
 */
#include "widgets/inputs/debugsearchfilemap.h"
#include "widgets/inputs/pathlistedit.h"
#include "widgets/inputs/pathmapedit.h"

#include "support/path.h"
#include "tests/guitest.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidgetItem>
#include <QWheelEvent>

#include <memory>

namespace {

using Roots = QList<DebugSearchFileMap::RootMapping>;

// A leading slash yields an empty first component: "/x" becomes {"", "x"}. The derived roots have
// this same shape, which is what lets QCOMPARE match the two lists item by item.
DebugSearchFileMap::RootMapping root(const QString &from, const QString &to)
{
    return {from.split(QLatin1Char('/')), to.split(QLatin1Char('/'))};
}

// Reads the top-level rows in view order. The arrow sits in the middle column, so the three texts
// joined by blanks read like "/x/a.c -> /y/a.c".
QStringList rowTexts(const QTreeWidget &view)
{
    QStringList rows;
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = view.topLevelItem(i);
        rows.append(row->text(0) + QLatin1Char(' ') + row->text(1) + QLatin1Char(' ') + row->text(2));
    }
    return rows;
}

} // namespace

class TestPathMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathListEdit()
    {
        QPathListEdit edit;
        QVERIFY(edit.label()->isHidden());
        // Four lines go in and three paths come out. The empty line is dropped, but the line of
        // three blanks counts as a path, so trimming it afterwards leaves an empty entry instead
        // of shortening the list.
        edit.editor()->setPlainText(QStringLiteral("a\n\n  b  \n   "));
        QCOMPARE(edit.paths(), (QStringList{"a", "  b  ", "   "}));
        QCOMPARE(edit.trimmedPaths(), (QStringList{"a", "b", ""}));
        edit.setPaths({QStringLiteral("/x"), QStringLiteral("/y")});
        QCOMPARE(edit.editor()->toPlainText(), QStringLiteral("/x\n/y"));
        edit.setPaths({});
        QVERIFY(edit.paths().isEmpty());
        // The label stays hidden until it has a text. The ampersand is kept in labelText() because
        // it marks the mnemonic, which reaches the editor through the buddy set on the label.
        edit.setLabel(QStringLiteral("&Global Search Path:"));
        QVERIFY(!edit.label()->isHidden());
        QCOMPARE(edit.labelText(), QStringLiteral("&Global Search Path:"));
        QCOMPARE(edit.label()->buddy(), edit.editor());
        QCOMPARE(edit.focusProxy(), edit.editor());
        QCOMPARE(edit.editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    void fromStringList_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<int>("roots");
        QTest::newRow("empty") << QStringList() << QStringList() << 0;
        // Entries are read as source and target in turn, so the third one has no partner and is
        // dropped.
        QTest::newRow("odd") << QStringList{"/x/a.c", "/y/a.c", "/lonely.c"} << QStringList{"/x/a.c", "/y/a.c"} << 1;
        // The list is written back sorted by source, not in the order read: the pair of /a.c moves
        // ahead of the pair of /b.c. Just one root results, since /b.c has no target to share a
        // tail with.
        QTest::newRow("key order") << QStringList{"/b.c", "", "/a.c", "/z/a.c"}
                                   << QStringList{"/a.c", "/z/a.c", "/b.c", ""} << 1;
        QTest::newRow("normalised") << QStringList{"/x/./a.c", "/y//a.c"} << QStringList{"/x/a.c", "/y/a.c"} << 1;
    }
    void fromStringList()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, written);
        QFETCH(int, roots);
        DebugSearchFileMap map;
        // This older pair must vanish. Reading a list replaces the content of the map, roots
        // included, so the "empty" row expects no entries and no roots.
        map.addMapping(Path(QStringLiteral("/old/f.c")), Path(QStringLiteral("/new/f.c")), true);
        map.fromStringList(list);
        QCOMPARE(map.toStringList(), written);
        QCOMPARE(map.rootMappings().size(), roots);
    }

    void rootDerivation_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<Roots>("roots");
        // The common tail src/main.c is cut from both paths, which leaves /build/server and
        // /home/user/proj as the root pair.
        QTest::newRow("shared tail") << QStringList{"/build/server/src/main.c", "/home/user/proj/src/main.c"}
                                     << Roots{root("/build/server", "/home/user/proj")};
        QTest::newRow("once") << QStringList{"/x/a.c", "/y/a.c", "/x/a.c", "/y/a.c"} << Roots{root("/x", "/y")};
        // Both pairs leave /x as the source root. A source keeps the target it got first, so /y
        // stays and /z is not added.
        QTest::newRow("first kept") << QStringList{"/x/a.c", "/y/a.c", "/x/b.c", "/z/b.c"}
                                    << Roots{root("/x", "/y")};
        // The whole source is the common tail here, so nothing is left to form a source root. A
        // source of /a.c would still leave the empty component before its slash.
        QTest::newRow("tail of target") << QStringList{"a.c", "/y/a.c"} << Roots{};
        QTest::newRow("equal") << QStringList{"/y/a.c", "/y/a.c"} << Roots{};
        QTest::newRow("no common tail") << QStringList{"/x/a.c", "/y/b.c"} << Roots{};
        QTest::newRow("empty target") << QStringList{"/x/a.c", ""} << Roots{};
    }
    void rootDerivation()
    {
        QFETCH(QStringList, pairs);
        QFETCH(Roots, roots);
        DebugSearchFileMap map;
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            map.addMapping(Path(pairs.at(i)), Path(pairs.at(i + 1)), true);
        QCOMPARE(map.rootMappings(), roots);
        Path found;
        // The exact pair has to be found in every row, also in those that yield no root. The
        // expected side goes through Path as well, so both texts are in normalised form.
        QVERIFY(map.lookup(Path(pairs.at(0)), found));
        QCOMPARE(found.toString(), Path(pairs.at(1)).toString());
        // Without derivation nothing is learned.
        DebugSearchFileMap plain;
        plain.addMapping(Path(pairs.at(0)), Path(pairs.at(1)), false);
        QVERIFY(plain.rootMappings().isEmpty());
    }

    void mapByRoots_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mapped");
        QTest::newRow("full prefix") << "/x/sub/f.c" << "/y/sub/f.c";
        // No root covers /q, but absolute paths share the empty first component with each root.
        // Both roots match by that one component, the earlier one (/x to /y) wins, and the
        // unmatched rest q/f.c is appended to /y.
        QTest::newRow("only the root component") << "/q/f.c" << "/y/q/f.c";
        // /w/v matches in three components and /x in just the empty first one, so the later but
        // longer root is used and f.c lands below /m.
        QTest::newRow("longer match wins") << "/w/v/f.c" << "/m/f.c";
        QTest::newRow("relative shares nothing") << "rel/f.c" << QString();
    }
    void mapByRoots()
    {
        QFETCH(QString, path);
        QFETCH(QString, mapped);
        DebugSearchFileMap map;
        map.addMapping(Path(QStringLiteral("/x/a.c")), Path(QStringLiteral("/y/a.c")), true);
        map.addMapping(Path(QStringLiteral("/w/v/a.c")), Path(QStringLiteral("/m/a.c")), true);
        QCOMPARE(map.mapByRoots(Path(path)), mapped);
        // QString compares a null and an empty string as equal, so the comparison above cannot
        // tell them apart. Null is the sign that no root matched, hence the separate check.
        QCOMPARE(map.mapByRoots(Path(path)).isNull(), mapped.isNull());
        QVERIFY(DebugSearchFileMap().mapByRoots(Path(path)).isNull());
    }

    void removeAndLookup()
    {
        DebugSearchFileMap map;
        map.addMapping(Path(QStringLiteral("/x/a.c")), Path(QStringLiteral("/y/a.c")), true);
        // A failed lookup must leave the output argument untouched, so callers may preset it with
        // a fallback.
        Path kept(QStringLiteral("/unchanged"));
        QVERIFY(!map.lookup(Path(QStringLiteral("/x/b.c")), kept));
        QCOMPARE(kept.toString(), QStringLiteral("/unchanged"));
        // One call serves both kinds of pair, matched by the exact source. /x names the root, so
        // the root goes while the file pair below it stays until its own path is given.
        map.removeMapping(Path(QStringLiteral("/x")));
        QVERIFY(map.rootMappings().isEmpty());
        QCOMPARE(map.fileMap().size(), 1);
        map.removeMapping(Path(QStringLiteral("/x/a.c")));
        QVERIFY(map.fileMap().isEmpty());
    }

    void editorRows()
    {
        DebugSearchFileMap map;
        map.addMapping(Path(QStringLiteral("/x/a.c")), Path(QStringLiteral("/y/a.c")), true);
        map.addMapping(Path(QStringLiteral("/lost/b.c")), Path(), true);
        PathMapEdit edit(map);
        QVERIFY(edit.header()->isHidden());
        QCOMPARE(edit.columns(), 3);
        QCOMPARE(edit.headerItem()->text(2), QStringLiteral("Mapping"));
        // File rows come first, sorted by source, and root rows follow. An empty target is shown
        // as the bracketed text, and it yields no root, so two files give three rows.
        QCOMPARE(rowTexts(edit), (QStringList{"/lost/b.c -> [File does not exist]", "/x/a.c -> /y/a.c", "/x -> /y"}));
    }

    // Delete removes the current row's mapping from the editor's copy only.
    void deleteKey_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("roots");
        // Removing a file pair keeps the root that was learned from it, and removing the root
        // keeps the file pair. Neither is derived again from the other.
        QTest::newRow("file row") << 0 << QStringList{"/x -> /y"} << 0 << 1;
        QTest::newRow("root row") << 1 << QStringList{"/x/a.c -> /y/a.c"} << 1 << 0;
    }
    void deleteKey()
    {
        QFETCH(int, row);
        QFETCH(QStringList, left);
        QFETCH(int, files);
        QFETCH(int, roots);
        DebugSearchFileMap map;
        map.addMapping(Path(QStringLiteral("/x/a.c")), Path(QStringLiteral("/y/a.c")), true);
        PathMapEdit edit(map);
        edit.setCurrentItem(edit.topLevelItem(row));
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(rowTexts(edit), left);
        QCOMPARE(edit.map().fileMap().size(), files);
        QCOMPARE(edit.map().rootMappings().size(), roots);
        QCOMPARE(map.fileMap().size(), 1);
        QCOMPARE(map.rootMappings().size(), 1);
    }

    void contextMenuEntries_data()
    {
        QTest::addColumn<bool>("overRow");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("over a row") << true << QStringList{"&Delete Mapping", "", "Delete &All Mappings"};
        QTest::newRow("over nothing") << false << QStringList{"Delete &All Mappings"};
    }
    void contextMenuEntries()
    {
        QFETCH(bool, overRow);
        QFETCH(QStringList, entries);
        DebugSearchFileMap map;
        map.addMapping(Path(QStringLiteral("/x/a.c")), Path(QStringLiteral("/y/a.c")), true);
        PathMapEdit edit(map);
        // The test owns the returned menu. It is declared after the editor its entries act on, so
        // it is destroyed first. A null item stands for a click beside the rows.
        std::unique_ptr<StudioPopupMenu> menu = edit.contextMenu(overRow ? edit.topLevelItem(0) : nullptr);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->isSeparator() ? QString() : action->text());
        QCOMPARE(texts, entries);
        // The last entry empties the editor and its map.
        menu->actions().last()->trigger();
        QCOMPARE(edit.topLevelItemCount(), 0);
        QVERIFY(edit.map().fileMap().isEmpty());
        QVERIFY(edit.map().rootMappings().isEmpty());
    }

    void wheelOverUnfocusedCombo_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("index");
        // The wheel turns one notch down from index 1. With focus that selects index 2, without
        // focus the index must stay.
        QTest::newRow("unfocused") << false << 1;
        QTest::newRow("focused") << true << 2;
    }
    void wheelOverUnfocusedCombo()
    {
        QFETCH(bool, focused);
        QFETCH(int, index);
        QWidget window;
        ComboBox combo(&window);
        QComboBox other(&window);
        combo.addItems({QStringLiteral("1.0"), QStringLiteral("1.1"), QStringLiteral("1.2")});
        combo.setCurrentIndex(1);
        // Plain combo boxes also take focus from the wheel. StrongFocus leaves that out, otherwise
        // turning the wheel over the box could focus it.
        QCOMPARE(combo.focusPolicy(), Qt::StrongFocus);
        window.show();
        // Focus counts just within the active window, so the window is activated before setFocus()
        // and hasFocus() are used.
        QApplication::setActiveWindow(&window);
        if (focused)
            combo.setFocus();
        else
            other.setFocus();
        QCOMPARE(combo.hasFocus(), focused);
        const QPoint centre = combo.rect().center();
        QWheelEvent wheel(centre, combo.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &wheel);
        QCOMPARE(combo.currentIndex(), index);
        // Unfocused, the event has to be left ignored, so that an enclosing scroll area can still
        // handle it.
        QCOMPARE(wheel.isAccepted(), focused);
    }
};

// The class is declared in a source file, so the moc output has to be included below for its
// Q_OBJECT code to be built.
TESSARY_GUI_TEST_MAIN(TestPathMap)

#include "tst_pathmap.moc"
