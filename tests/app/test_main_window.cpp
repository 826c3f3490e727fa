#include "app/main_window.h"
#include "fake_platform.h"

#include <QLabel>
#include <QTest>

using namespace tarnwick;

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithItsCaptionAndStatusLine()
    {
        test::FakePlatform fake;
        Platform platform = fake.platform();
        MainWindow window(platform);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarnwick"));
        auto *top = window.findChild<QLabel *>(QStringLiteral("lblStatusTop"));
        QVERIFY(top);
        QCOMPARE(top->text(), QStringLiteral("Tarnwick Is Ready To Roll"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
