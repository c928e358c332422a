#pragma once

// Included by every generated batch of test files (cmake/testbatch.py), after
// the headers of its files and before the files themselves, each of which is
// compiled inside a namespace of its own (TESSARY_TEST_NAMESPACE) and under
// the topic it is run by (TESSARY_TEST_TOPIC).

#include <QMetaType>
#include <QTest>

#include "tests/testregistry.h"

// A test class beside helpers in an anonymous namespace is fine in a file of
// its own; included into a batch, GCC would warn that the class (in the
// file's named namespace) has members of a type with internal linkage.
#pragma GCC diagnostic ignored "-Wsubobject-linkage"

// QTEST_APPLESS_MAIN, QTEST_GUILESS_MAIN, QTEST_MAIN and the GUI tests' own
// main all expand to this wrapper: it registers the test's main function
// under its topic; the folder's one main() runs the topic it is asked for.
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                      \
    static int tessaryTestMain(int argc, char *argv[])                                          \
    {                                                                                            \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                       \
        __VA_ARGS__                                                                              \
        TestObject tc;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                               \
        return QTest::qExec(&tc, argc, argv);                                                    \
    }                                                                                            \
    static const tessarytest::TestRegistration tessaryTestRegistration(TESSARY_TEST_TOPIC,      \
                                                                       tessaryTestMain);

// Q_DECLARE_METATYPE specialises a template of the global namespace, which
// cannot be done inside a test's namespace: the type is named through an
// alias declared there, and the specialisation is made outside.
#define TESSARY_NAMESPACED_METATYPE(TYPE, LINE) TESSARY_NAMESPACED_METATYPE_AT(TYPE, LINE)
#define TESSARY_NAMESPACED_METATYPE_AT(TYPE, LINE)                                               \
    using TessaryMetaType##LINE = TYPE;                                                          \
    }                                                                                            \
    Q_DECLARE_METATYPE_IMPL(TESSARY_TEST_NAMESPACE::TessaryMetaType##LINE)                       \
    namespace TESSARY_TEST_NAMESPACE {
