#include "platform/QtPrompter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace mw;

class tst_QtPrompter : public QObject {
    Q_OBJECT

private slots:
    void titleFitsTheBox_data();
    void titleFitsTheBox();
};

void tst_QtPrompter::titleFitsTheBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("wrong password") << "You do not get access!"
                                    << "Wrong password";
    QTest::newRow("falsches Passwort")
        << QString::fromUtf8("Der Zugriff wird Ihnen verweigert!") << "Falsches Passwort";
    QTest::newRow("short text, long title")
        << "OK?" << QString::fromUtf8("Datenbank-Passwort für Müller & Söhne, 東京 😀");
}

// A real box closed by its key: wide enough for its title in a bold title-bar font,
// with room beside it for the frame's icon and three buttons (a square of two lines
// each), so the window manager does not cut the title.
void tst_QtPrompter::titleFitsTheBox() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    QtPrompter prompter;
    int width = 0;
    QString shownTitle;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        closer.stop();
        width = box->width();
        shownTitle = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Return);
    });
    closer.start();
    QCOMPARE(prompter.messageBox(text, title, MsgIcon::Exclamation, MsgButtons::OK), MsgAnswer::OK);
    QCOMPARE(shownTitle, title);
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int needed = metrics.horizontalAdvance(title) + 4 * 2 * metrics.height();
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

QTEST_MAIN(tst_QtPrompter)
#include "tst_QtPrompter.moc"
