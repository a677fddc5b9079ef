// Right-to-left lines in the editor's text box: which side a line starts from, and the caret's
// moves along it.

#include "TextBoxFixture.h"
#include "support/TestCase.h"

#include <map>
#include <set>

namespace {

// Hebrew words: "shalom", "olam".
const QString shalom = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
const QString olam = QStringLiteral("\u05E2\u05D5\u05DC\u05DD");
// Arabic "salam".
const QString salam = QStringLiteral("\u0633\u0644\u0627\u0645");

} // namespace

class TextBoxDirectionTest : public TestCase
{
    Q_OBJECT

    std::unique_ptr<TextBoxFixture> f;

    // Where the caret at position shows, in the viewport.
    int caretX(qint64 position) const
    {
        return f->box->cursorRect(position).x() - f->box->viewport()->geometry().x();
    }

private Q_SLOTS:
    void init()
    {
        failOnUnexpectedWarnings();
        f = TextBoxFixture::shown();
        QVERIFY2(f, "the box's window did not show");
    }
    void cleanup() { f.reset(); }

    void aLineStartsOnTheSideOfItsFirstStrongCharacter_data();
    void aLineStartsOnTheSideOfItsFirstStrongCharacter();
    void keysInRightToLeftLines_data();
    void keysInRightToLeftLines();
    void deleteKeysGoInReadingOrder_data();
    void deleteKeysGoInReadingOrder();
    void leftAndRightGoAlongTheLineAsItReads_data();
    void leftAndRightGoAlongTheLineAsItReads();
    void homeAndEndGoToTheRowsEnds_data();
    void homeAndEndGoToTheRowsEnds();
    void endOnAWrappedRightToLeftRowStaysOnIt();
    void aClickWhereTheCaretShowsPutsItThere_data();
    void aClickWhereTheCaretShowsPutsItThere();
    void aSelectedBreakShowsPastTheLinesEnd_data();
    void aSelectedBreakShowsPastTheLinesEnd();
};

void TextBoxDirectionTest::aLineStartsOnTheSideOfItsFirstStrongCharacter_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("fromTheRight");
    QTest::newRow("Hebrew") << shalom + " " + olam << true;
    QTest::newRow("Arabic") << salam << true;
    QTest::newRow("digits before Hebrew") << "42 " + shalom << true;
    QTest::newRow("Hebrew in brackets") << "(" + shalom + ")" << true;
    QTest::newRow("Hebrew, then Latin") << shalom + " abc" << true;
    QTest::newRow("Latin, then Hebrew") << "abc " + shalom << false;
    QTest::newRow("digits only") << "1234" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a wrapped Hebrew line") << (shalom + " " + olam + " ").repeated(30) << true;
}

void TextBoxDirectionTest::aLineStartsOnTheSideOfItsFirstStrongCharacter()
{
    QFETCH(QString, line);
    QFETCH(bool, fromTheRight);
    // Between two Latin lines, which keep to the left.
    f->setText("abc\n" + line + "\nabc", 0, 0);
    f->box->viewport()->repaint();
    QCOMPARE(TextBox::directionOf(line), fromTheRight ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(f->box->rowOf(0, 0).naturalTextRect().left(), 0.0);
    QCOMPARE(f->box->rowOf(2, 0).naturalTextRect().left(), 0.0);
    // Each row keeps to its side: a right-to-left one reaches the right edge (its last blank,
    // where it wrapped, hangs beyond).
    const qreal width = f->box->layoutWidth();
    for (int row = 0; row < f->box->rowsOf(1); ++row) {
        const QRectF shown = f->box->rowOf(1, row).naturalTextRect();
        const QString where = QStringLiteral("row %1 from %2 to %3").arg(row).arg(shown.left()).arg(shown.right());
        if (fromTheRight)
            QVERIFY2(shown.right() >= width - 1, qPrintable(where));
        else
            QVERIFY2(shown.left() == 0, qPrintable(where));
    }
    // The end of a line read from the right stands left of its start.
    const qint64 start = f->box->lines().lineStart(1);
    if (fromTheRight)
        QVERIFY(caretX(start + line.size()) < caretX(start));
}

void TextBoxDirectionTest::keysInRightToLeftLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("anchor");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<qint64>("anchorAfter");
    QTest::addColumn<qint64>("positionAfter");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // "shalom olam" (0..9), then "abc" (10..13) and "olam" (14..18).
    const QString text = shalom + " " + olam + "\nabc\n" + olam;
    QTest::newRow("Left goes on through the line") << text << 0ll << 0ll << int(Qt::Key_Left) << none << 1ll << 1ll;
    QTest::newRow("Right goes back") << text << 3ll << 3ll << int(Qt::Key_Right) << none << 2ll << 2ll;
    QTest::newRow("Left at the line's left end goes on to the next line")
        << text << 9ll << 9ll << int(Qt::Key_Left) << none << 10ll << 10ll;
    QTest::newRow("Right at its start goes back to the line before")
        << text << 14ll << 14ll << int(Qt::Key_Right) << none << 13ll << 13ll;
    QTest::newRow("Left at the start of a Latin line goes back to a Hebrew one's end")
        << text << 10ll << 10ll << int(Qt::Key_Left) << none << 9ll << 9ll;
    QTest::newRow("Right at the very start does nothing") << text << 0ll << 0ll << int(Qt::Key_Right) << none << 0ll << 0ll;
    QTest::newRow("Left at the very end does nothing") << text << 18ll << 18ll << int(Qt::Key_Left) << none << 18ll << 18ll;
    QTest::newRow("Ctrl+Left goes a word on") << text << 0ll << 0ll << int(Qt::Key_Left) << ctrl << 5ll << 5ll;
    QTest::newRow("Ctrl+Right goes a word back") << text << 9ll << 9ll << int(Qt::Key_Right) << ctrl << 5ll << 5ll;
    QTest::newRow("Shift+Left selects on") << text << 1ll << 1ll << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 1ll << 2ll;
    QTest::newRow("Left on a selection goes to its left end") << text << 1ll << 3ll << int(Qt::Key_Left) << none << 3ll << 3ll;
    QTest::newRow("Right on a selection goes to its right end") << text << 3ll << 1ll << int(Qt::Key_Right) << none << 1ll << 1ll;
    QTest::newRow("Home goes to the right end") << text << 3ll << 3ll << int(Qt::Key_Home) << none << 0ll << 0ll;
    QTest::newRow("End goes to the left end") << text << 3ll << 3ll << int(Qt::Key_End) << none << 9ll << 9ll;
}

void TextBoxDirectionTest::keysInRightToLeftLines()
{
    QFETCH(QString, text);
    QFETCH(qint64, anchor);
    QFETCH(qint64, position);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(qint64, anchorAfter);
    QFETCH(qint64, positionAfter);
    f->setText(text, anchor, position);
    f->key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f->box->anchor(), anchorAfter);
    QCOMPARE(f->box->position(), positionAfter);
    QCOMPARE(f->box->toPlainText(), text);
}

void TextBoxDirectionTest::deleteKeysGoInReadingOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<qint64>("positionAfter");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // "shalom olam" (0..9), its break (9), "salam salam" (10..19).
    const QString text = shalom + " " + olam + "\n" + salam + " " + salam;
    const auto without = [&](qsizetype from, qsizetype to) { return QString(text).remove(from, to - from); };
    const int del = Qt::Key_Delete;
    const int back = Qt::Key_Backspace;
    QTest::newRow("Delete takes the line's first character") << text << 0ll << del << none << without(0, 1) << 0ll;
    QTest::newRow("Delete takes the next character") << text << 2ll << del << none << without(2, 3) << 2ll;
    QTest::newRow("Delete at a line's end joins the next line") << text << 9ll << del << none << without(9, 10) << 9ll;
    QTest::newRow("Delete at a line's start leaves the line before")
        << text << 10ll << del << none << without(10, 11) << 10ll;
    QTest::newRow("Delete at the very end takes nothing") << text << 19ll << del << none << text << 19ll;
    QTest::newRow("Ctrl+Delete takes the word on") << text << 0ll << del << ctrl << without(0, 5) << 0ll;
    QTest::newRow("Ctrl+Delete within a word takes its rest") << text << 6ll << del << ctrl << without(6, 9) << 6ll;
    QTest::newRow("Ctrl+Delete at a line's end joins the next line") << text << 9ll << del << ctrl << without(9, 10) << 9ll;
    QTest::newRow("Ctrl+Backspace takes the word before") << text << 9ll << back << ctrl << without(5, 9) << 5ll;
    QTest::newRow("Ctrl+Backspace within a word takes its start") << text << 2ll << back << ctrl << without(0, 2) << 0ll;
    QTest::newRow("Ctrl+Backspace at a line's start joins the line before")
        << text << 10ll << back << ctrl << without(9, 10) << 9ll;
    QTest::newRow("Backspace takes the character before") << text << 3ll << back << none << without(2, 3) << 2ll;
    QTest::newRow("Backspace at a line's start joins the line before") << text << 10ll << back << none << without(9, 10) << 9ll;
    // A Latin word within a Hebrew line: the character after it as the line reads, the blank.
    const QString mixed = shalom + " abc " + olam;
    QTest::newRow("Delete after a Latin word in a Hebrew line")
        << mixed << 8ll << del << none << QString(mixed).remove(8, 1) << 8ll;
    QTest::newRow("Ctrl+Delete before a Latin word in a Hebrew line")
        << mixed << 5ll << del << ctrl << QString(mixed).remove(5, 4) << 5ll;
    // The same keys in a Latin line, which they always served.
    QTest::newRow("Delete in a Latin line") << QStringLiteral("abc def") << 0ll << del << none << QStringLiteral("bc def") << 0ll;
    QTest::newRow("Ctrl+Backspace in a Latin line")
        << QStringLiteral("abc def") << 7ll << back << ctrl << QStringLiteral("abc ") << 4ll;
}

// Delete, Ctrl+Delete and Ctrl+Backspace take the characters after or before the caret in the
// order the text reads, as in a left-to-right line, whichever side the line shows them on.
void TextBoxDirectionTest::deleteKeysGoInReadingOrder()
{
    QFETCH(QString, text);
    QFETCH(qint64, position);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, textAfter);
    QFETCH(qint64, positionAfter);
    f->setText(text, position, position);
    f->key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f->box->toPlainText(), textAfter);
    QCOMPARE(f->box->position(), positionAfter);
    // One step to undo gives the text back.
    f->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f->box->toPlainText(), text);
}

void TextBoxDirectionTest::leftAndRightGoAlongTheLineAsItReads_data()
{
    QTest::addColumn<QString>("line");
    // Of one direction only, so that each step shows further along.
    QTest::addColumn<bool>("oneDirection");
    QTest::newRow("Hebrew") << shalom + " " + olam << true;
    QTest::newRow("Arabic") << salam + " " + salam << true;
    QTest::newRow("Latin within Hebrew") << shalom + " abc " + olam << false;
    QTest::newRow("Hebrew within Latin") << "abc " + shalom + " def" << false;
    QTest::newRow("Arabic and digits") << salam + " 123 " + salam << false;
    QTest::newRow("Latin") << QStringLiteral("abc def") << true;
}

// From the line's start, the key towards its end (Left in a line read from right to left) goes
// through it character by character as QTextCursor goes; the other key comes back the same way.
void TextBoxDirectionTest::leftAndRightGoAlongTheLineAsItReads()
{
    QFETCH(QString, line);
    QFETCH(bool, oneDirection);
    // A second line like it: its start is on the same side.
    f->setText(line + "\n" + line, 0, 0);
    f->box->viewport()->repaint();
    const bool rightToLeft = TextBox::directionOf(line) == Qt::RightToLeft;
    const Qt::Key onwards = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key back = rightToLeft ? Qt::Key_Right : Qt::Key_Left;
    for (qint64 position = 1; position <= line.size(); ++position) {
        const int before = caretX(position - 1);
        f->key(onwards);
        QCOMPARE(f->box->position(), position);
        if (oneDirection)
            QVERIFY2(rightToLeft ? caretX(position) < before : caretX(position) > before, qPrintable(QString::number(position)));
    }
    // On past the line's end to the next line's start, and back.
    f->key(onwards);
    QCOMPARE(f->box->position(), line.size() + 1);
    f->key(back);
    QCOMPARE(f->box->position(), line.size());
    for (qint64 position = line.size() - 1; position >= 0; --position) {
        f->key(back);
        QCOMPARE(f->box->position(), position);
    }
    f->key(back);
    QCOMPARE(f->box->position(), 0);
}

void TextBoxDirectionTest::homeAndEndGoToTheRowsEnds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("home");
    QTest::addColumn<qint64>("end");
    QTest::newRow("Hebrew") << shalom + " " + olam << 0ll << 9ll;
    QTest::newRow("Hebrew ending in Latin") << shalom + " abc" << 0ll << 8ll;
    QTest::newRow("Latin ending in Hebrew") << "abc " + shalom << 0ll << 8ll;
    QTest::newRow("digits before Hebrew") << "42 " + shalom << 0ll << 7ll;
    QTest::newRow("Latin") << QStringLiteral("abc def") << 0ll << 7ll;
}

// Home and End go where a click beyond the row's ends puts the caret: Home on the side the
// line is read from.
void TextBoxDirectionTest::homeAndEndGoToTheRowsEnds()
{
    QFETCH(QString, line);
    QFETCH(qint64, home);
    QFETCH(qint64, end);
    f->setText(line, 2, 2);
    f->box->viewport()->repaint();
    f->key(Qt::Key_Home);
    QCOMPARE(f->box->position(), home);
    f->box->setCursorPosition(2);
    f->key(Qt::Key_End);
    QCOMPARE(f->box->position(), end);
    const bool rightToLeft = TextBox::directionOf(line) == Qt::RightToLeft;
    const int y = f->pointOf(0).y();
    f->click(QPoint(f->box->viewport()->width() - 1, y));
    QCOMPARE(f->box->position(), rightToLeft ? home : end);
    f->click(QPoint(1, y));
    QCOMPARE(f->box->position(), rightToLeft ? end : home);
}

void TextBoxDirectionTest::endOnAWrappedRightToLeftRowStaysOnIt()
{
    const QString line = (shalom + " " + olam + " ").repeated(30);
    f->setText(line, 0, 0);
    f->box->viewport()->repaint();
    const int rows = f->box->rowsOf(0);
    QVERIFY(rows >= 3);
    for (int row = 0; row < rows; ++row) {
        const LineLayout::Row shown = f->box->rowOf(0, row);
        f->box->setCursorPosition(shown.textStart() + 1);
        f->key(Qt::Key_End);
        QCOMPARE(f->rowInLine(f->box->position()), row);
        QVERIFY(caretX(f->box->position()) < caretX(shown.textStart()));
        f->key(Qt::Key_Home);
        QCOMPARE(f->box->position(), shown.textStart());
    }
}

void TextBoxDirectionTest::aClickWhereTheCaretShowsPutsItThere_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("Latin within Hebrew") << shalom + " abc " + olam;
    QTest::newRow("Hebrew ending in Latin") << shalom + " abc";
    QTest::newRow("Hebrew within Latin") << "abc " + shalom + " def";
    QTest::newRow("Latin ending in Hebrew") << "abc " + shalom;
    QTest::newRow("digits before Hebrew") << "42 " + shalom;
    QTest::newRow("digits after Hebrew within Latin") << "abc " + shalom + " 123 def";
    QTest::newRow("Arabic and digits") << salam + " 123 " + salam;
    QTest::newRow("Arabic within Latin") << "abc " + salam + " def";
    QTest::newRow("Hebrew in brackets, Arabic with digits") << "abc (" + shalom + ") 3.5 " + salam + " x";
    QTest::newRow("a wrapped line of Hebrew and Latin") << (shalom + " abc " + olam + " ").repeated(8);
    QTest::newRow("a wrapped line of Latin and Hebrew") << ("abc " + shalom + " 123 def ").repeated(8);
}

// Each place in a line of both directions has its caret drawn at an x of its own, and a click
// there puts the caret at that place: at the ends of runs too, and at both places where a run of
// the other direction begins or ends, which the caret shows at either side of the run.
void TextBoxDirectionTest::aClickWhereTheCaretShowsPutsItThere()
{
    QFETCH(QString, line);
    // The line drawn without a caret, which stands on the empty line after it.
    f->setText(line + "\n", line.size() + 1, line.size() + 1);
    const QImage without = f->box->viewport()->grab().toImage();
    std::map<int, std::set<int>> caretsOnRow;
    for (qint64 position = 0; position <= line.size(); ++position) {
        const QString where = QStringLiteral("position %1").arg(position);
        f->box->setCursorPosition(position);
        const QRect caret = f->box->cursorRect(position).translated(-f->box->viewport()->geometry().topLeft());
        // The caret is drawn where the box says.
        const QImage with = f->box->viewport()->grab().toImage();
        bool drawn = false;
        for (int x = caret.x() - 1; x <= caret.x() + 1 && !drawn; ++x)
            drawn = with.pixel(x, caret.center().y()) != without.pixel(x, caret.center().y());
        QVERIFY2(drawn, qPrintable(where));
        QVERIFY2(caretsOnRow[f->rowInLine(position)].insert(caret.x()).second, qPrintable(where + " shows where another does"));
        f->box->setCursorPosition(line.size() + 1);
        f->click(QPoint(caret.x(), caret.center().y()));
        QVERIFY2(f->box->position() == position, qPrintable(where + " clicked gives " + QString::number(f->box->position())));
    }
}

void TextBoxDirectionTest::aSelectedBreakShowsPastTheLinesEnd_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("Hebrew") << shalom + " " + olam;
    QTest::newRow("Hebrew ending in Latin") << shalom + " abc";
    QTest::newRow("Latin ending in Hebrew") << "abc " + shalom;
    QTest::newRow("Latin") << QStringLiteral("abc def");
}

// A line's break selected shows as a blank's width of selection past the line's end, on the side
// the line ends on, where the caret at its end shows: beyond a run of the other direction there.
void TextBoxDirectionTest::aSelectedBreakShowsPastTheLinesEnd()
{
    QFETCH(QString, line);
    f->setText(line + "\nx", 0, line.size() + 1);
    f->box->viewport()->repaint();
    const QImage shown = f->box->viewport()->grab().toImage();
    const QColor highlight = f->box->palette().color(QPalette::Highlight);
    const QRect end = f->box->cursorRect(line.size()).translated(-f->box->viewport()->geometry().topLeft());
    const bool rightToLeft = TextBox::directionOf(line) == Qt::RightToLeft;
    const int past = rightToLeft ? end.x() - 2 : end.x() + 2;
    QCOMPARE(shown.pixelColor(past, end.center().y()), highlight);
}

QTEST_MAIN(TextBoxDirectionTest)
#include "tst_textboxdirection.moc"
