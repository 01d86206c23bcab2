#include "platform/TerminalText.h"

#include <QTest>

using namespace kelvo;
using namespace Qt::StringLiterals;

class TestTerminalText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escapesWhatDrivesATerminal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");

        QTest::newRow("Cyrillic, punctuation and spaces stay")
            << u"Файл «урок 1.htm»: 2,5 В"_s << u"Файл «урок 1.htm»: 2,5 В"_s;
        QTest::newRow("line feeds and tabs stay") << u"a\n\tb"_s << u"a\n\tb"_s;
        QTest::newRow("escape: the title and the screen")
            << u"\x1b]0;t\x07\x1b[2J"_s << u"\\u001B]0;t\\u0007\\u001B[2J"_s;
        // Unlike the line feed, a carriage return is escaped, since it can move the cursor back
        // over text already shown.
        QTest::newRow("carriage return and backspace") << u"ok\r\bx"_s << u"ok\\u000D\\u0008x"_s;
        QTest::newRow("DEL and C1 controls") << u"\x7f\u0085\u009b"_s << u"\\u007F\\u0085\\u009B"_s;
        QTest::newRow("reordering characters") << u"a\u202eb\u2066c\u2069"_s << u"a\\u202Eb\\u2066c\\u2069"_s;
        QTest::newRow("a backslash stays as it is") << u"C:\\urok"_s << u"C:\\urok"_s;
    }

    void escapesWhatDrivesATerminal()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(escapeControlCharacters(text), written);
    }
};

QTEST_GUILESS_MAIN(TestTerminalText)
#include "tst_terminaltext.moc"
