// Property-value groups: their definitions, the groups in scope of a
// project, and the -D, -I, library and macro output of the chosen entries.

#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyvaluegroup.h"
#include "tests/project/groupfixture.h"
#include "tests/project/solutionfilefixture.h"

#include <QTest>

namespace {

// Marks library groups with "+", so that one list of names shows both the order and the origin of
// same-named groups: "Target" is the project's own, "Target+" comes from a library.
QStringList groupNames(const QList<PropertyValueGroupClass *> &groups)
{
    QStringList names;
    for (const PropertyValueGroupClass *group : groups)
        names.append(group->groupName() + (group->isLibraryGroup() ? QStringLiteral("+") : QString()));
    return names;
}

// The keys of the values, "(group)" after those of group values.
QStringList valueKeys(const PropertyValueList &list)
{
    // The run-time type tells a group value from an ordinary one. The name alone can't, since a
    // group's class is a property class with a name like the others.
    QStringList keys;
    for (const PropertyValue *value : list)
        keys.append(value->propertyClass()->name()
                    + (dynamic_cast<const PropertyValueGroupValue *>(value) ? QStringLiteral("(group)") : QString()));
    return keys;
}

// ReadWrite is needed because Qt sets the time through an open, writable file. It also keeps the
// contents, where WriteOnly alone would truncate them. False means the file did not open or the
// time was not accepted.
bool setFileTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with "_data" first
// to fill its rows. The tests build their own GroupFixture, so nothing one of them loads or
// changes reaches the next.
class TestPropertyValueGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reads the two groups of the fixture's file by index, so the order of the groups in that file
    // matters here and in the other tests that use at(0) for Target and at(1) for Plain.
    void definitions()
    {
        GroupFixture fixture;
        QVERIFY(fixture.copied);
        PropertyValueGroupFile *file = fixture.file();
        QVERIFY(file);
        // The parentheses around the list are required: the preprocessor does not group by braces,
        // so the comma between the names would otherwise split the macro's arguments.
        QCOMPARE(groupNames(file->groups()), (QStringList{"Target", "Plain"}));
        const PropertyValueGroupClass *target = file->groups().at(0);
        QCOMPARE(target->type(), int(PropertyClass::Enumeration));
        QCOMPARE(target->order(), 16);
        QCOMPARE(target->page(), QStringLiteral("Build"));
        QCOMPARE(target->defaultValue(), QStringLiteral("M3"));
        // Values and display texts run in parallel: index 0 pairs M3 with Cortex-M3, index 1 pairs
        // M4 with Cortex-M4.
        QCOMPARE(target->choiceValues(), (QStringList{"M3", "M4"}));
        QCOMPARE(target->choiceDisplayTexts(), (QStringList{"Cortex-M3", "Cortex-M4"}));
        QCOMPARE(target->targetCode(), 0u);
        QVERIFY(target->hasDefinitions());
        // Entry names are matched by case, so "M3" is found and "m3" is not.
        QVERIFY(target->findGroupEntry(QStringLiteral("M3")));
        QVERIFY(!target->findGroupEntry(QStringLiteral("m3")));

        const PropertyValueGroupClass *plain = file->groups().at(1);
        QCOMPARE(plain->page(), QStringLiteral("Code")); // "General" normalised
        QCOMPARE(plain->order(), 0);
        QCOMPARE(plain->targetCode(), 8u);
        QVERIFY(plain->appliesToTarget(8));
        QVERIFY(!plain->appliesToTarget(7));
        QCOMPARE(plain->choiceValues(), (QStringList{"one", "two"}));
        // A group whose entries have no display texts gives an empty list, not a copy of the
        // values, so callers can't index it by the position of a value.
        QVERIFY(plain->choiceDisplayTexts().isEmpty());
        QVERIFY(!plain->hasDefinitions());

        // The target code takes part in the lookup: the same file and name give Plain for 8 and
        // null for 7. The pointers are compared, so the lookup must return the very object held by
        // the loaded file, not a second copy.
        QCOMPARE(fixture.tree.system.findPropertyValueGroupClass(fixture.groupFile, QStringLiteral("Plain"), false, 8),
                 plain);
        QCOMPARE(fixture.tree.system.findPropertyValueGroupClass(fixture.groupFile, QStringLiteral("Plain"), false, 7),
                 nullptr);
    }

    // The project's own groups, then the source set (C++ groups only when
    // asked), the package libraries by new name only, then targets.
    void groupsInScope_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("cpp");
        QTest::addColumn<QStringList>("expected");
        // The project's own Target keeps the package library's Target out, because package groups
        // are taken by new name only. The Target+ at the end comes from the targets, which are
        // added even when the name is taken.
        QTest::newRow("project file") << true << false << QStringList{"Target", "Plain", "Src+", "Lib+", "Target+"};
        // The C++ flag adds libcxx_runtime right after Src; the rest of the order stays as it was.
        QTest::newRow("with C++ groups")
            << true << true << QStringList{"Target", "Plain", "Src+", "libcxx_runtime+", "Lib+", "Target+"};
        // Without a project file the name Target is still free when the package libraries are
        // read, so their Target+ now stands before Lib+. The target's group of that name still
        // follows, which gives the name twice.
        QTest::newRow("no project file") << false << false << QStringList{"Src+", "Target+", "Lib+", "Target+"};
    }

    void groupsInScope()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, cpp);
        QFETCH(QStringList, expected);
        GroupFixture fixture;
        // A null file stands for a project without a group file; the library groups are listed all
        // the same.
        QCOMPARE(groupNames(fixture.registry().groupsInScope(withFile ? fixture.file() : nullptr, cpp)), expected);
    }

    // The rows vary one condition at a time. -DDEBUGGING depends on the configuration, -DFAST on
    // opt being Yes, and -DCXX with libcxx.a on the C++ flag. The options come in the order of the
    // groups in scope.
    void options_data()
    {
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("opt");
        QTest::addColumn<bool>("cpp");
        QTest::addColumn<QStringList>("definitions");
        QTest::addColumn<QStringList>("libraries");
        QTest::newRow("Debug, opt Yes")
            << "Debug" << "Yes" << false
            << QStringList{"-DCORE=M3", "-DDEBUGGING", "-DFAST", "-DSRC_ONE", "-DTARGET_SET"}
            << QStringList{"libm3.a", "liblib.a"};
        // Sub is not named Debug but still gets -DDEBUGGING through inheritance. With opt set to
        // No, -DFAST drops out, which shows that the two conditions are tested separately.
        QTest::newRow("inherits Debug")
            << "Sub" << "No" << false << QStringList{"-DCORE=M3", "-DDEBUGGING", "-DSRC_ONE", "-DTARGET_SET"}
            << QStringList{"libm3.a", "liblib.a"};
        QTest::newRow("Release")
            << "Release" << "" << false << QStringList{"-DCORE=M3", "-DSRC_ONE", "-DTARGET_SET"}
            << QStringList{"libm3.a", "liblib.a"};
        // -DCXX stands between -DSRC_ONE and -DTARGET_SET, and libcxx.a before liblib.a, the place
        // libcxx_runtime has in groupsInScope().
        QTest::newRow("C++ project")
            << "Release" << "" << true << QStringList{"-DCORE=M3", "-DSRC_ONE", "-DCXX", "-DTARGET_SET"}
            << QStringList{"libm3.a", "libcxx.a", "liblib.a"};
    }

    void options()
    {
        QFETCH(QString, configuration);
        QFETCH(QString, opt);
        QFETCH(bool, cpp);
        QFETCH(QStringList, definitions);
        QFETCH(QStringList, libraries);
        GroupFixture fixture;
        // The property is set in Common, so the configuration asked for below sees it by
        // inheritance rather than as a value of its own.
        fixture.tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("opt"), opt);
        PropertyValueGroupFile *file = fixture.file();
        QStringList list;
        fixture.registry().definitionOptions(file, fixture.project, configuration, cpp, list);
        QCOMPARE(list, definitions);
        QCOMPARE(fixture.registry().libraries(file, fixture.project, configuration, cpp), libraries);
        // The same list is handed to both calls, so it is emptied here; the comparison below must
        // see the -I options alone.
        list.clear();
        fixture.registry().includeOptions(file, fixture.project, configuration, cpp, list);
        // The include directory comes out as a full path below the fixture's directory and is the
        // same for all rows, since no condition of the table touches it.
        QCOMPARE(list, QStringList{QStringLiteral("-I") + fixture.directory.filePath(QStringLiteral("p/inc"))});
    }

    // A group gives a macro of its own name holding the chosen entry, here the default M3 for
    // Target. CoreName is no group's name: it is a further macro that arrives with the groups.
    void macros()
    {
        GroupFixture fixture;
        MacroMap macros;
        fixture.registry().addGroupMacros(fixture.file(), fixture.project, QStringLiteral("Debug"), macros);
        QCOMPARE(macros.value(QStringLiteral("Target")), QStringLiteral("M3"));
        QCOMPARE(macros.value(QStringLiteral("CoreName")), QStringLiteral("m3"));
        QCOMPARE(macros.value(QStringLiteral("Src")), QStringLiteral("One"));

        // This call gets the project but no group file, so the system has to find the file from
        // the project's properties. The result must equal what the registry gave for the file
        // passed in by hand.
        MacroMap throughSystem;
        fixture.tree.system.addPropertyValueGroupMacros(fixture.project, QStringLiteral("Debug"), throughSystem);
        QCOMPARE(throughSystem, macros);
        // The build macros of an element carry the macros of its groups.
        const MacroMap built = fixture.tree.system.buildMacros(fixture.project, QStringLiteral("Debug"));
        // The build macros hold more than the group macros, so the maps can't be compared whole.
        // The loop checks that the group macros are contained in them with equal values.
        for (auto it = macros.cbegin(); it != macros.cend(); ++it)
            QCOMPARE(built.value(it.key()), it.value());
        // Unloading leaves no replaced files behind. The test asks for the file anew afterwards
        // and uses no file pointer taken before the unload.
        fixture.tree.system.unloadPropertyValueGroups();
        QCOMPARE(fixture.registry().replacedFileCount(), 0);
        QVERIFY(fixture.file()); // loaded again on demand
    }

    // A group file named from the project's folder, as the property editor
    // writes one there ($(ProjectDir)/...): the build macros, the listing of
    // every value and the options all read that one file.
    void groupFileInTheProjectsFolder()
    {
        GroupFixture fixture;
        ProjectSystem &system = fixture.tree.system;
        const QString inProjectsFolder = fixture.directory.filePath(QStringLiteral("p/groups.xml"));
        // QFile::copy() does not create directories, so the folder has to exist before the copy.
        QVERIFY(QDir().mkpath(fixture.directory.filePath(QStringLiteral("p"))));
        QVERIFY(QFile::copy(fixture.groupFile, inProjectsFolder));
        // The stored path itself holds a build macro. $(ProjectDir) must therefore be resolvable
        // before the groups are read, although the groups then add macros to the same set; the
        // checks below cover that circle.
        fixture.tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("property_groups_file_path"),
                         QStringLiteral("$(ProjectDir)/groups.xml"));
        system.refreshSolution();
        QVERIFY(fixture.file());
        QCOMPARE(fixture.file()->path(), inProjectsFolder);

        const MacroMap built = system.buildMacros(fixture.project, QStringLiteral("Debug"));
        QCOMPARE(built.value(QStringLiteral("Target")), QStringLiteral("M3"));
        QCOMPARE(built.value(QStringLiteral("CoreName")), QStringLiteral("m3"));
        QCOMPARE(system.allPropertyValues(fixture.project, QStringLiteral("Debug")).value(QStringLiteral("Target")),
                 QStringLiteral("M3"));
        // A file's $(InputName) alone still comes from its own name.
        ProjectElement *file = system.addFile(fixture.project, fixture.directory.filePath(QStringLiteral("main.c")));
        // For main.c the macro gives "main", the name without its suffix. The project's groups
        // must not disturb this, while the next check shows that the file does see the project's
        // Target.
        QCOMPARE(system.expandBuildMacros(file, QStringLiteral("$(InputName)"), QStringLiteral("Debug")),
                 QStringLiteral("main"));
        QCOMPARE(system.buildMacros(file, QStringLiteral("Debug")).value(QStringLiteral("Target")),
                 QStringLiteral("M3"));
    }

    // Choosing an entry has effects beyond the group's own value: M4 sets opt on the project, sets
    // raw_setting in Release and places startup.s in the folder System. The test then reads back
    // each of these effects.
    void chooseEntry()
    {
        GroupFixture fixture;
        ProjectSystem &system = fixture.tree.system;
        // The folder is added before the entry is chosen, because startup.s is looked up inside it
        // afterwards.
        ProjectElement *folder = system.addFolder(fixture.project, QStringLiteral("System"), QString());
        PropertyValueGroupClass *target = fixture.file()->groups().at(0);
        PropertyValueGroupValue value(&system, target, fixture.project, QStringLiteral("Debug"));
        value.setPropertyValue(QStringLiteral("M4"));
        QCOMPARE(value.propertyValue(), QStringLiteral("M4"));
        QCOMPARE(system.propertyValue(fixture.project, fixture.opt.get(), QStringLiteral("Debug")),
                 QStringLiteral("Yes"));
        // The value is bound to Debug, yet this setting lands in Release: the entry names a
        // configuration of its own, which the description shows as "(Release)". The attribute is
        // stored unescaped.
        QCOMPARE(fixture.project->configuration(QStringLiteral("Release"))->attribute(QStringLiteral("raw_setting")),
                 QStringLiteral("fast & small"));
        ProjectElement *startup = system.findElementByName(folder, QStringLiteral("startup.s"));
        QVERIFY(startup);
        // The element keeps $(StudioDir) unexpanded in its file name, though it is found by the
        // last part of the path, startup.s.
        QCOMPARE(startup->fileName(), QStringLiteral("$(StudioDir)/m4/startup.s"));
        QCOMPARE(value.entryPropertyValue(QStringLiteral("opt"), QString()), QStringLiteral("Yes"));
        // The description is HTML: the group's text followed by a list of what the entry sets. The
        // "&" of the stored value must therefore appear as "&amp;" here.
        QCOMPARE(value.description(),
                 QStringLiteral("The processor.<ul><li><b>property</b> opt=Yes</li>"
                                "<li><b>property</b> raw_setting=fast &amp; small(Release)</li>"
                                "<li><b>file</b> startup.s</li></ul>"));

        // A name without an entry applies the default entry and is stored as given.
        value.setPropertyValue(QStringLiteral("M7"));
        QCOMPARE(value.propertyValue(), QStringLiteral("M7"));
        // M7 has no entry, so there is nothing to list and the group's own text remains, even
        // though the settings of the default entry were applied.
        QCOMPARE(value.description(), QStringLiteral("The processor."));
    }

    void changedFileIsLoadedAgain()
    {
        GroupFixture fixture;
        PropertyValueGroupFile *first = fixture.file();
        QVERIFY(first);
        // While the file on disk is unchanged, a second request returns the same object, not a new
        // parse.
        QCOMPARE(fixture.file(), first);
        // Moving the time two hours back makes the change visible whatever the resolution of the
        // file system's clock. It also shows that a different time is enough; it need not be a
        // newer one.
        QVERIFY(setFileTime(fixture.groupFile, QDateTime::currentDateTime().addSecs(-7200)));
        PropertyValueGroupFile *second = fixture.file();
        QVERIFY(second);
        QVERIFY(second != first);
        // The old file object is kept and counted instead of deleted, because callers may still
        // hold pointers to its groups. That also keeps its address in use, so the comparison of
        // first and second means something.
        QCOMPARE(fixture.registry().replacedFileCount(), 1);
        QCOMPARE(first->groups().size(), 2); // still alive
        // The name "None" and the path of a file that does not exist both give null, not a file
        // object without groups.
        QCOMPARE(fixture.registry().groupFile(QStringLiteral("None")), nullptr);
        QCOMPARE(fixture.registry().groupFile(fixture.directory.filePath(QStringLiteral("missing.xml"))), nullptr);
    }

    void malformedGroupFile()
    {
        GroupFixture fixture;
        const QString path = fixture.directory.filePath(QStringLiteral("bad.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("<groups><group name=\"x\">") > 0);
        // QFile buffers what is written, so the file is closed before the registry reads it from
        // disk.
        file.close();
        // The group and the root element are left open. The result is null: the group read before
        // the error is not handed out as part of a half-read file.
        QCOMPARE(fixture.registry().groupFile(path), nullptr);
    }

    // Subdirectories A and b load in name order ignoring case; a set is
    // scanned once until invalidated; a changed file is loaded anew.
    void librarySet()
    {
        GroupFixture fixture;
        const QString root = fixture.directory.filePath(QStringLiteral("set"));
        const QByteArray a = "<g><group name=\"A\"/></g>";
        const QByteArray b = "<g><group name=\"b\"/></g>";
        // The file in b is written before the one in A, so the expected order can't come from the
        // order of creation.
        for (const auto &[name, bytes] : {std::pair{QStringLiteral("b"), b}, std::pair{QStringLiteral("A"), a}}) {
            QDir().mkpath(root + QLatin1Char('/') + name);
            QFile file(root + QLatin1Char('/') + name + QStringLiteral("/propertyGroups.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        PropertyValueGroupLibraryFiles set(root, &fixture.tree.system);
        QCOMPARE(groupNames(set.groups()), (QStringList{"A+", "b+"}));
        // Deleting the file without invalidating the set must change nothing: the next call still
        // answers from memory.
        QVERIFY(QFile::remove(root + QStringLiteral("/A/propertyGroups.xml")));
        QCOMPARE(groupNames(set.groups()), (QStringList{"A+", "b+"})); // not scanned again
        set.invalidate();
        QCOMPARE(groupNames(set.groups()), QStringList{"b+"});
        // The count covers loaded files that are no longer current. The file of A counts as one
        // although nothing took its place.
        QCOMPARE(set.replacedFileCount(), 1);
        QVERIFY(setFileTime(root + QStringLiteral("/b/propertyGroups.xml"),
                            QDateTime::currentDateTime().addSecs(-7200)));
        set.invalidate();
        QCOMPARE(groupNames(set.groups()), QStringList{"b+"});
        // The count adds up over rescans: one for the removed A and one for the earlier load of b.
        QCOMPARE(set.replacedFileCount(), 2);
        // unload() brings the count back to 0, and the next call of groups() scans the directory
        // again without an invalidate().
        set.unload();
        QCOMPARE(set.replacedFileCount(), 0);
        QCOMPARE(groupNames(set.groups()), QStringList{"b+"});
    }

    // "order" and "target" are C numbers of the definitions: decimal, "0x"
    // or leading-zero octal, no "0b"; values above INT_MAX wrap.
    void groupNumbers_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<int>("order");
        QTest::addColumn<quint32>("target");
        QTest::newRow("decimal") << QByteArray("order=\"12\" target=\"8\"") << 12 << 8u;
        // 0x1f is 16 + 15 = 31, and 010 is octal for 8, not ten.
        QTest::newRow("hexadecimal and octal") << QByteArray("order=\"0x1f\" target=\"010\"") << 31 << 8u;
        QTest::newRow("no binary") << QByteArray("order=\"0b11\" target=\"0b1000\"") << 0 << 0u;
        // 4294967295 is 0xFFFFFFFF, so both attributes hold the same 32 bits. The signed order
        // reads them as -1, while the unsigned target keeps the full value.
        QTest::newRow("above INT_MAX wraps") << QByteArray("order=\"0xFFFFFFFF\" target=\"4294967295\"") << -1
                                             << 0xFFFFFFFFu;
        // Text that is no number gives 0 and does not make the file unreadable: groupNumbers()
        // still finds its one group.
        QTest::newRow("not a number") << QByteArray("order=\"many\" target=\"ARM\"") << 0 << 0u;
    }

    void groupNumbers()
    {
        QFETCH(QByteArray, attributes);
        QFETCH(int, order);
        QFETCH(quint32, target);
        GroupFixture fixture;
        const QString path = fixture.directory.filePath(QStringLiteral("numbers.xml"));
        // The attributes are spliced into the tag of a single group, so a row has to supply them
        // as complete, quoted XML attributes.
        QVERIFY(writeBytes(path, "<groups><group name=\"N\" " + attributes + "/></groups>"));
        PropertyValueGroupFile *file = fixture.registry().groupFile(path);
        QVERIFY(file);
        QCOMPARE(file->groups().size(), 1);
        QCOMPARE(file->groups().at(0)->order(), order);
        QCOMPARE(file->groups().at(0)->targetCode(), target);
    }

    // A library set reads the group file of each visible subdirectory and
    // the one in the directory itself; hidden directories are passed over.
    void hiddenDirectoriesAreNotScanned()
    {
        GroupFixture fixture;
        const QString root = fixture.directory.filePath(QStringLiteral("hiddenset"));
        QVERIFY(writeBytes(root + QStringLiteral("/.git/propertyGroups.xml"), "<g><group name=\"Git\"/></g>"));
        QVERIFY(writeBytes(root + QStringLiteral("/.cache/propertyGroups.xml"), "<g><group name=\"Cache\"/></g>"));
        QVERIFY(writeBytes(root + QStringLiteral("/lib/propertyGroups.xml"), "<g><group name=\"Lib\"/></g>"));
        QVERIFY(writeBytes(root + QStringLiteral("/propertyGroups.xml"), "<g><group name=\"Own\"/></g>"));
        PropertyValueGroupLibraryFiles set(root, &fixture.tree.system);
        // Own precedes Lib although it sorts after it by name: the directory's own file is read
        // before those of the subdirectories.
        QCOMPARE(groupNames(set.groups()), (QStringList{"Own+", "Lib+"}));
    }

    // A project's values end with a value per group in scope: library
    // groups only where the project compiles code, no group of another
    // target.
    void projectValuesEndWithGroups_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("groups");
        // The project compiles no C++ in these rows, so libcxx_runtime is missing. Target stands
        // at both ends, first the project's own and last the target's, as in groupsInScope().
        const QStringList all{"Target(group)", "Plain(group)", "Src(group)", "Lib(group)", "Target(group)"};
        QTest::newRow("Executable") << "Executable" << all;
        QTest::newRow("Library") << "Library" << all;
        QTest::newRow("Object file") << "Object file" << all;
        // The two externally built types differ: the executable still gets the library groups, the
        // library below does not.
        QTest::newRow("Externally Built Executable") << "Externally Built Executable" << all;
        QTest::newRow("Staging") << "Staging" << QStringList{"Target(group)", "Plain(group)"};
        QTest::newRow("Externally Built Library") << "Externally Built Library"
                                                  << QStringList{"Target(group)", "Plain(group)"};
    }

    void projectValuesEndWithGroups()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, groups);
        GroupFixture fixture;
        fixture.tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("project_type"), type);
        auto list = fixture.tree.system.propertyValues(fixture.project, QStringLiteral("Debug"));
        QVERIFY(list->isOwnedByViewer());
        const QStringList keys = valueKeys(*list);
        // The tail is compared instead of the whole list, so the properties ahead of the groups
        // can change without touching this table.
        QCOMPARE(keys.mid(keys.size() - groups.size()), groups);
        // The key just before the tail must be an ordinary property. Without this check an extra
        // group in front of the expected ones would go unnoticed.
        QCOMPARE(keys.at(keys.size() - groups.size() - 1), QStringLiteral("post_build_command_control"));
        // The first group value is bound to the project in the configuration.
        auto *first = static_cast<ProjectPropertyValue *>(list->at(int(keys.size() - groups.size())));
        QCOMPARE(first->configuration(), QStringLiteral("Debug"));
        QCOMPARE(first->propertyValue(), QStringLiteral("M3")); // the project sets none: the default
    }

    // The values of one configuration element: a name the table does not
    // hold is looked up as a group; a group definition in the table gives a
    // group value too.
    void configurationSettingsListGroups()
    {
        GroupFixture fixture;
        ProjectElement *debug = fixture.tree.configuration(fixture.project, QStringLiteral("Debug"));
        PropertyValueGroupClass *plain = fixture.file()->groups().at(1);
        // Plain goes into the property table while Target does not, so the two reach the result by
        // different ways: Plain through the table, Target through the lookup as a group.
        fixture.tree.system.addPropertyClass(plain);
        for (const char *key : {"Target", "Plain", "opt", "no_such_key"})
            debug->setAttribute(QString::fromLatin1(key), QStringLiteral("v"));
        auto list = fixture.tree.system.configurationSettingValues(fixture.project, debug);
        QVERIFY(list->isOwnedByViewer());
        // The keys come out sorted, capitals first, not in the order they were set. no_such_key is
        // neither in the table nor a group, so it is left out.
        QCOMPARE(valueKeys(*list), (QStringList{"Plain(group)", "Target(group)", "opt"}));
        QCOMPARE(list->at(1)->propertyClass(), fixture.file()->groups().at(0));
        QCOMPARE(static_cast<ProjectPropertyValue *>(list->at(1))->configuration(), QStringLiteral("Debug"));
        // Plain is an object of the group file that the table merely refers to, so it is taken out
        // again before the fixture ends.
        fixture.tree.system.removePropertyClass(plain);
    }

    void appendToLocalValue()
    {
        GroupFixture fixture;
        ProjectSystem &system = fixture.tree.system;
        system.appendToLocalPropertyValue(fixture.project, QStringLiteral("Debug"), fixture.opt.get(),
                                          QStringLiteral("a"));
        system.appendToLocalPropertyValue(fixture.project, QStringLiteral("Debug"), fixture.opt.get(),
                                          QStringLiteral("b"));
        // The first append finds no local value and stores "a" without a separator; the second
        // joins with ";". Reading the attribute of the Debug element shows that the value was
        // stored there and not in Common.
        QCOMPARE(fixture.project->configuration(QStringLiteral("Debug"))->attribute(QStringLiteral("opt")),
                 QStringLiteral("a;b"));
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc output
// is included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestPropertyValueGroup)
#include "tst_propertyvaluegroup.moc"
