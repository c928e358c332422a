// The grouped property list and the properties chooser for review
// (propertylist.png): a list of a small solution's project values under
// their groups ("(Favorites)" and "(Information)" leading, a groupless value
// under "(Miscellaneous)"), with the "modified" and "inherits" badges, an
// empty value as "None" in italics, grouped numbers with their unit, a
// font, the current row's line edit and button; the same list with a
// Boolean row's choices open; the empty list's "No matches"; the chooser
// panel with a description. Exits 1 when a pixel probe fails.

#include "tests/project/minimalprojectsystem.h"
#include "tests/shots/shotsheet.h"

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/fillpropertylistview.h"
#include "properties/propertieschooserdialog.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"
#include "settings/macros/macrotable.h"
#include "support/gui/studiofonts.h"
#include "support/hexception.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// A value that keeps its own text and may be edited.
class ShotValue : public PropertyValue
{
public:
    // The definition goes to the base class as a bare pointer, so the PropertyClass has to outlive
    // the value. In main the definitions vector owns it.
    ShotValue(const PropertyClass *definition, const QString &text) : PropertyValue(definition), m_text(text)
    {
        setReadOnly(false);
    }
    // Copying is not supported: a caller that asks for a clone gets null and has to cope with it.
    std::unique_ptr<PropertyValue> clone() const override { return nullptr; }
    // The text is stored as it comes, with no parsing or check against the definition's type, so
    // the next propertyValue() returns exactly what was written.
    void setPropertyValue(const QString &text) override { m_text = text; }
    QString propertyValue() const override { return m_text; }

private:
    QString m_text;
};

// A list whose favourites are fixed.
class ShotList : public PropertyListView
{
public:
    ShotList() : PropertyListView(nullptr, "shot-property-list", StudioListView::DrawFrame) {}
    bool favoritesEnabled() const override { return true; }
    // This is a property key, not a title. It has to equal the key given to define() in main, or
    // no row is there to stand under "(Favorites)" and the first-row probe at the end fails.
    QStringList favorites() const override { return {QStringLiteral("build_output_directory")}; }
};

// The two levels differ on purpose. The project sets c_preprocessor_definitions and
// build_output_directory itself, while c_user_include_directories stands at the solution alone, so
// the project can get "inc" by inheritance and no other way. linker_script_file appears at neither
// level, which gives the list an empty value.
const char solutionText[] = R"(<!DOCTYPE Lumora_Project_File>
<solution Name="Demo" target="8" version="2">
  <configuration Name="Common" c_preprocessor_definitions="USE_HAL" c_user_include_directories="inc" />
  <project Name="Blinky">
    <configuration Name="Common" c_preprocessor_definitions="BOARD=2" build_output_directory="out/blinky" />
  </project>
</solution>
)";

// The picture's top left corner goes to "at" and the label's baseline 4 pixels above it, so the
// caller must leave room for a line of text: a picture at y = 20 has its label on y = 16.
void drawLabelled(QPainter &painter, const QImage &image, QPoint at, const QString &label)
{
    painter.drawImage(at, image);
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    painter.drawText(at + QPoint(0, -4), label);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    // Both fonts are named here, before any widget is built, so the text in the pictures does not
    // follow the desktop's own font setting.
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    bool ok = true;

    // A solution of one project: the project sets one list and inherits
    // another from the solution.
    QTemporaryDir directory;
    const QString solutionFile = directory.filePath(QStringLiteral("demo.kwp"));
    {
        // The inner block closes the file, and so flushes it, before the project system opens it
        // by path. A write error shows as a negative count; the write is not tried when the open
        // fails.
        QFile file(solutionFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(solutionText) < 0)
            return 1;
    }
    MacroTable macros;
    MinimalProjectSystem system(&macros);
    try {
        // A solution that cannot be loaded ends the run with 1 here, before any list is built on
        // it.
        system.expandTemplatedProjects(solutionFile, nullptr, nullptr, nullptr, false);
    } catch (const HException &) {
        return 1;
    }
    // The solution's first child need not be a project: in the text above a configuration element
    // comes first. The loop steps over siblings of other kinds and ends with null when there is no
    // solution or no project in it.
    ProjectElement *project = system.solution() ? system.solution()->firstChildElement() : nullptr;
    while (project && !project->isKind(ProjectElement::Project))
        project = project->nextSiblingElement();
    if (!project)
        return 1;

    const QString common = QStringLiteral("Common");
    // Owns the property classes. Values, rows and lookups below hold bare pointers to them; these
    // stay good while the vector grows, because it moves the unique_ptrs and not the objects. It
    // is declared before the values and the lists, so it is destroyed after them.
    std::vector<std::unique_ptr<PropertyClass>> definitions;
    // Appends a definition and returns a pointer that does not own it. The order of the calls
    // matters, as rows are later found by position: definitions[3] is linker_script_file and
    // definitions[7] is build_quietly.
    auto define = [&definitions](const QString &key, PropertyClass::Type type, const QString &group,
                                 const QString &title, const QString &help) {
        definitions.push_back(std::make_unique<PropertyClass>(key, type, QStringLiteral("Code"), group, title, help,
                                                              QString(), 0));
        return definitions.back().get();
    };
    PropertyValueList values;
    // Makes a value bound to the project element and the "Common" configuration, so its text comes
    // from the solution file and not from this function.
    auto projectValue = [&](const PropertyClass *definition) {
        values.append(std::make_unique<ProjectPropertyValue>(&system, definition, common, project));
    };
    projectValue(define(QStringLiteral("c_preprocessor_definitions"), PropertyClass::StringList,
                        QStringLiteral("Preprocessor"), QStringLiteral("Preprocessor Definitions"),
                        QStringLiteral("Macros defined for every compile.")));
    projectValue(define(QStringLiteral("c_user_include_directories"), PropertyClass::DirPathList,
                        QStringLiteral("Preprocessor"), QStringLiteral("User Include Directories"),
                        QStringLiteral("Where quoted includes are found.")));
    projectValue(define(QStringLiteral("build_output_directory"), PropertyClass::DirPath, QStringLiteral("Build"),
                        QStringLiteral("Output Directory"), QStringLiteral("Where the build puts its files.")));
    projectValue(define(QStringLiteral("linker_script_file"), PropertyClass::FileName, QStringLiteral("Linker"),
                        QStringLiteral("Linker Script File"), QStringLiteral("The script that places sections.")));
    auto shotValue = [&](const PropertyClass *definition, const QString &text) {
        values.append(std::make_unique<ShotValue>(definition, text));
    };
    // The pointer is kept for two later uses: to set the suffix, and to find the row to select in
    // the chooser.
    PropertyClass *heap = define(QStringLiteral("heap_size"), PropertyClass::Integer, QStringLiteral("Runtime"),
                                 QStringLiteral("Heap Size"), QStringLiteral("Bytes kept for the heap."));
    heap->setSuffix(QStringLiteral("bytes"));
    // The digits are given without separators or unit, so any grouping and the word "bytes" in the
    // picture come from the list's own formatting.
    shotValue(heap, QStringLiteral("1048576"));
    // The text follows the comma-separated form of QFont::toString(), which begins with the family
    // and the point size, here DejaVu Sans Mono at 10.
    shotValue(define(QStringLiteral("editor_font"), PropertyClass::Font, QStringLiteral("Runtime"),
                     QStringLiteral("Listing Font"), QStringLiteral("The font of listings.")),
              QStringLiteral("DejaVu Sans Mono,10,-1,5,75,1,0,0,0,0"));
    shotValue(define(QStringLiteral("Platform"), PropertyClass::String, QStringLiteral("(Information)"),
                     QStringLiteral("Platform"), QStringLiteral("The target platform.")),
              QStringLiteral("ARM"));
    // A Boolean property uses another constructor, with a bool where the others pass a type, so
    // define() cannot make it. It still has to go into the same vector: emplace_back returns the
    // new unique_ptr, whose bare pointer is passed on, and the entry takes position 7.
    shotValue(definitions.emplace_back(std::make_unique<PropertyClass>(
                                           QStringLiteral("build_quietly"), QStringLiteral("Code"),
                                           QStringLiteral("Build"), QStringLiteral("Build Quietly"),
                                           QStringLiteral("Show less of each command."), true, 0))
                  .get(),
              QStringLiteral("Yes"));
    // The group is left empty to get a row without a group, and the text has a line break to show
    // how a single row copes with two lines.
    shotValue(define(QStringLiteral("notes"), PropertyClass::String, QString(), QStringLiteral("Notes"),
                     QStringLiteral("Free text.")),
              QStringLiteral("first line\nsecond line"));

    // The list with the line edit on the current row.
    ShotList list;
    list.resize(430, 330);
    fillPropertyListView(&list, &values, QString(), QString(), false, QString(), false);
    list.show();
    QApplication::processEvents();
    // Position 3 is linker_script_file, the row with no value. A definition inserted before it
    // would move the line edit to another row and make the picture's label wrong.
    list.setCurrentItem(list.propertyItems().at(definitions[3].get()));
    QApplication::processEvents();
    QApplication::processEvents();
    // Taken before the Boolean row becomes current. The band probe at the end reads this picture
    // at a place measured on the live list, so the list must keep its size and scroll position
    // until then.
    const QImage listImage = list.grab().toImage();

    // The Boolean row's choices.
    PropertyListViewItem *quietRow = list.propertyItems().at(definitions[7].get());
    list.setCurrentItem(quietRow);
    QApplication::processEvents();
    // setDown() only draws the button as pressed and emits no click, so the choices are opened by
    // editProperty() below and not by the button.
    if (quietRow->toolButton())
        quietRow->toolButton()->setDown(true);
    quietRow->editProperty();
    QApplication::processEvents();
    QApplication::processEvents();
    QImage popupList = list.grab().toImage();
    // The choice box lies in global coordinates and is not part of the list's own grab. It is
    // grabbed by itself and painted where it would cover the list; without a box the picture stays
    // the plain list.
    if (StudioListBox *choices = quietRow->choiceList()) {
        QPainter over(&popupList);
        over.drawImage(list.mapFromGlobal(choices->pos()), choices->grab().toImage());
    }

    // The empty list.
    PropertyListView empty(nullptr, "shot-empty-list", StudioListView::DrawFrame);
    empty.resize(300, 120);
    // Null in place of a value list is how the list is filled with nothing.
    fillPropertyListView(&empty, nullptr, QString(), QString(), false, QString(), false);
    empty.show();
    QApplication::processEvents();
    const QImage emptyImage = empty.grab().toImage();

    // The chooser panel with a selected property.
    PropertiesChooserDialog chooser(nullptr, &values);
    chooser.resize(430, 380);
    chooser.show();
    QApplication::processEvents();
    // Rows are looked up by their definition, so the same heap pointer finds the chooser's own row
    // for the value already shown in the first list.
    chooser.listView()->setCurrentItem(chooser.listView()->propertyItems().at(heap));
    QApplication::processEvents();
    const QImage chooserImage = chooser.grab().toImage();

    // The cell size has to agree with the positions below, which step by 460 across and 420 down:
    // 15 + 460 = 475 and 20 + 420 = 440.
    QImage sheet = contactSheet(4, 460, 420, 2);
    {
        // The block ends the painter before the sheet is saved.
        QPainter painter(&sheet);
        drawLabelled(painter, listImage, QPoint(15, 20), QStringLiteral("property list, line edit on a file name"));
        drawLabelled(painter, popupList, QPoint(475, 20), QStringLiteral("Boolean choices open"));
        drawLabelled(painter, emptyImage, QPoint(15, 440), QStringLiteral("empty list"));
        drawLabelled(painter, chooserImage, QPoint(475, 440), QStringLiteral("properties chooser"));
    }
    sheet.save(output + QStringLiteral("/propertylist.png"));

    // The first group row is "(Favorites)" on a grey band; the empty list
    // shows its badge in the middle.
    ok &= list.topLevelItem(0)->text(0) == QLatin1String("(Favorites)");
    // visualItemRect() answers in viewport coordinates while the picture covers the whole list, so
    // the point is mapped to add the offset of frame and header. It lies 10 pixels inside the
    // right edge, away from the group's title at the left.
    const QRect favorites = list.visualItemRect(list.topLevelItem(0));
    const QPoint band = list.viewport()->mapTo(&list, QPoint(favorites.right() - 10, favorites.center().y()));
    if (listImage.pixelColor(band) == QColor(Qt::white)) {
        std::fprintf(stderr, "probe failed: the favourites band is white\n");
        ok = false;
    }
    // Any colour but pure white at the centre counts as the badge. For a picture of 300 by 120
    // that is the pixel at 150, 60.
    if (emptyImage.pixelColor(emptyImage.width() / 2, emptyImage.height() / 2) == QColor(Qt::white)) {
        std::fprintf(stderr, "probe failed: no badge in the empty list\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
