#include "tests/guitest.h"
#include <QTest>
class TestCmakelists : public QObject
{
    Q_OBJECT
};
TESSARY_GUI_TEST_MAIN(TestCmakelists)
#include "tst_cmakelists.moc"
