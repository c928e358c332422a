#include "tests/guitest.h"
#include <QTest>
class TestDevicetree : public QObject
{
    Q_OBJECT
};
TESSARY_GUI_TEST_MAIN(TestDevicetree)
#include "tst_devicetree.moc"
