// Preprocesses a large generated definition file with both preprocessor forms:
// long sibling chains full of conditions, definitions and loops, as register
// and memory-map files have them. Reports the time per thousand elements.
#include "settings/macros/macrotable.h"
#include "settings/macros/xmlpp.h"
#include "settings/macros/xmlpp2.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

// Drops the warnings, so that reporting them does not add to the measured time.
class QuietDocument : public XMLPP2
{
public:
    using XMLPP2::XMLPP2;
    void warning(const QString &) override {}
};

// Each step adds three siblings under the root: a register, an if and an ifdef. Every hundredth
// step adds a loop as well, so 20000 steps give 60000 siblings plus 200 loops, after the one
// define.
QByteArray generated(int count)
{
    QByteArray text = "<root>\n<define name=\"core\" value=\"m4\"/>\n";
    for (int i = 0; i < count; ++i) {
        text += "<register name=\"R" + QByteArray::number(i) + "\" offset=\"$(core)\"/>\n";
        text += "<if core=\"m4,m7\"><field name=\"F" + QByteArray::number(i) + "\"/></if>\n";
        text += "<ifdef name=\"absent\"><never/></ifdef>\n";
        if (i % 100 == 0)
            text += "<for index=\"i\" start=\"0\" end=\"8\" incr=\"1\"><bit n=\"$(i)\"/></for>\n";
    }
    return text + "</root>\n";
}

} // namespace

int main()
{
    const int count = 20000;
    const QByteArray text = generated(count);
    MacroTable table;

    QElapsedTimer timer;
    timer.start();
    QuietDocument document(table);
    if (!document.loadPreprocessedText(text, QString(), true)) {
        std::printf("error: the generated file did not parse\n");
        return 1;
    }
    // restart returns the elapsed milliseconds and starts again from zero, so the second figure
    // excludes the first form.
    const qint64 ownTree = timer.restart();

    XmlPP preprocessor(table);
    // The conversion from UTF-8 to QString counts towards the DOM time.
    if (!preprocessor.process(QString::fromUtf8(text), true, nullptr, nullptr, nullptr, QString())) {
        std::printf("error: the generated file did not parse\n");
        return 1;
    }
    const qint64 dom = timer.elapsed();
    // count * 2 counts the if and ifdef of each step, 40000 here; registers, loops and the define
    // are left out.
    std::printf("xml preprocessor, %d directives in one chain: own tree %lld ms, DOM %lld ms\n", count * 2,
                static_cast<long long>(ownTree), static_cast<long long>(dom));
    return 0;
}
