/*
 * Converts text between QString and plString in both directions, and checks that the data
 * directory path contains the application name.
 */
#include "DataDirectory.h"
#include "StringConvert.h"

#include <QCoreApplication>
#include <QtTest>

class StringConvertTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripsNonAsciiText()
    {
        QString text = QString::fromUtf8("Kadish Tolesa \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9f");
        plString converted = toPlString(text);
        // The length counts UTF-8 bytes, not characters: the last symbol takes four bytes but two
        // QString units.
        QCOMPARE(converted.len(), size_t(text.toUtf8().size()));
        QCOMPARE(toQString(converted), text);
    }
    void stopsAtTheFirstZero()
    {
        QString text = QString("ab") + QChar(0) + QString("cd");
        QCOMPARE(toPlString(text), plString("ab"));
    }
    void dataDirectoryFollowsTheApplicationName()
    {
        // The name must be set before dataDirectory() is called, as the path is expected to
        // contain it.
        QCoreApplication::setApplicationName("KvStringConvertProbe");
        QString folder = dataDirectory();
        QVERIFY(!folder.isEmpty());
        QVERIFY(folder.contains("KvStringConvertProbe"));
    }
};

QTEST_GUILESS_MAIN(StringConvertTest)
#include "StringConvertTest.moc"
