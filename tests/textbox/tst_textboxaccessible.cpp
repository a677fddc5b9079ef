// What a screen reader learns of the editor's text box and may do with it.

#include "TextBoxFixture.h"
#include "textbox/ui/AccessibleString.h"
#include "support/TestCase.h"

#include <QAccessible>
#include <QAccessibleTextInterface>

namespace {

// One answer of a text interface: the item's text and its start and end offsets, -1 until a call
// fills them. The defaulted == compares all three, so QCOMPARE can match whole answers.
struct Found
{
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const Found &other) const = default;
};

// Renders an item for failure messages. For example, text "ab" from 1 to 3 gives "ab" 1..3.
QString describe(const Found &found)
{
    return QStringLiteral("\"%1\" %2..%3").arg(found.text).arg(found.start).arg(found.end);
}

// QCOMPARE on two Found values finds this overload by argument lookup, since it shares the
// anonymous namespace with Found. A failing comparison then prints both items through describe.
char *toString(const Found &found)
{
    return QTest::toString(describe(found));
}

// Chooses which of the three text-interface queries itemOf makes: the item before, at or after the
// offset.
enum class Side { Before, At, After };

// Makes the one query that side selects, writing start and end straight into found. It takes any
// text interface, so the box and AccessibleString can be asked the very same question and their
// answers compared.
Found itemOf(const QAccessibleTextInterface *text, int offset, QAccessible::TextBoundaryType type, Side side)
{
    Found found;
    switch (side) {
    case Side::Before:
        found.text = text->textBeforeOffset(offset, type, &found.start, &found.end);
        break;
    case Side::At:
        found.text = text->textAtOffset(offset, type, &found.start, &found.end);
        break;
    case Side::After:
        found.text = text->textAfterOffset(offset, type, &found.start, &found.end);
        break;
    }
    return found;
}

} // namespace

class TextBoxAccessibleTest : public TestCase
{
    Q_OBJECT

    std::unique_ptr<TextBoxFixture> f;

    // Looks the box's accessible interface up anew on each call. It gives null when there is none
    // or when it has no text interface, so callers check it with QVERIFY first.
    QAccessibleTextInterface *text()
    {
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f->box);
        return box ? box->textInterface() : nullptr;
    }

private Q_SLOTS:
    // Runs before each test: an unexpected warning fails it, and a freshly shown fixture replaces
    // the last one. No text, caret or scroll position carries over from test to test; cleanup
    // drops the fixture afterwards.
    void init()
    {
        failOnUnexpectedWarnings();
        f = TextBoxFixture::shown();
        QVERIFY2(f, "the box's window did not show");
    }
    void cleanup() { f.reset(); }

    void readsTheTextCaretAndSelection();
    void movesTheCaretAndSelects();
    void findsCharactersOnTheScreen();
    void readsByItemsAsInTheWholeText_data();
    void readsByItemsAsInTheWholeText();
    void readsAtTheTextsEnds_data();
    void readsAtTheTextsEnds();
    void readsByRowsAsTheyShow();
    void readsALongLineNearTheOffset();
    void editsTheText_data();
    void editsTheText();
};

void TextBoxAccessibleTest::readsTheTextCaretAndSelection()
{
    // The anchor is 1 and the caret is 4, so the selection covers "b\nc" and the caret stands at
    // its end.
    f->setText(QStringLiteral("ab\ncd"), 1, 4);
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f->box);
    QVERIFY(box);
    QCOMPARE(box->role(), QAccessible::EditableText);
    QVERIFY(box->state().multiLine);
    QVERIFY(box->state().editable);
    QCOMPARE(box->text(QAccessible::Value), QStringLiteral("ab\ncd"));
    QAccessibleTextInterface *text = box->textInterface();
    QVERIFY(text);
    // The line break counts as one character.
    QCOMPARE(text->characterCount(), 5);
    QCOMPARE(text->text(1, 4), QStringLiteral("b\nc"));
    // Offsets beyond the text are kept within it.
    QCOMPARE(text->text(-3, 99), QStringLiteral("ab\ncd"));
    QCOMPARE(text->cursorPosition(), 4);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 4);

    // The state is read live from the same interface, so turning read-only on shows at once as
    // readOnly set and editable cleared.
    f->box->setReadOnly(true);
    QVERIFY(box->state().readOnly);
    QVERIFY(!box->state().editable);
}

void TextBoxAccessibleTest::movesTheCaretAndSelects()
{
    // In "one\ntwo\nthree", "two" spans 4..7, and offset 6 falls within it.
    f->setText(QStringLiteral("one\ntwo\nthree"), 0, 0);
    QAccessibleTextInterface *text = this->text();
    QVERIFY(text);
    text->setCursorPosition(6);
    QCOMPARE(f->box->position(), 6);
    QVERIFY(!f->box->hasSelection());
    text->setSelection(0, 4, 7);
    QCOMPARE(f->box->selectedText(), QStringLiteral("two"));
    // The box has one selection: another takes its place.
    text->addSelection(0, 3);
    QCOMPARE(f->box->selectedText(), QStringLiteral("one"));
    // Removing selection 0 leaves none, and the count follows it down to 0.
    text->removeSelection(0);
    QVERIFY(!f->box->hasSelection());
    QCOMPARE(text->selectionCount(), 0);
}

void TextBoxAccessibleTest::findsCharactersOnTheScreen()
{
    f->setText(QStringLiteral("alpha beta\ngamma"), 0, 0);
    QAccessibleTextInterface *text = this->text();
    QVERIFY(text);
    // In "alpha beta\ngamma" these offsets are the first letter, one inside the first word, the
    // start of "beta", the start of the second line (11, after the break at 10) and one inside
    // "gamma". Each character's rect must map back to its own offset from its centre.
    for (const int offset : {0, 3, 6, 11, 14}) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(character.width() > 0 && character.height() > 0, qPrintable(QString::number(offset)));
        QCOMPARE(text->offsetAtPoint(character.center()), offset);
    }
    // A character further right shows further right; one on the next line, lower.
    QVERIFY(text->characterRect(3).left() > text->characterRect(0).left());
    QVERIFY(text->characterRect(11).top() > text->characterRect(0).top());
    // A point above and to the left of the box lies on no character, which gives -1.
    QCOMPARE(text->offsetAtPoint(f->box->mapToGlobal(QPoint(-50, -50))), -1);

    // Far down a long text: the box scrolls there.
    QString lines;
    for (int n = 0; n < 500; ++n)
        lines += QStringLiteral("line %1\n").arg(n);
    f->box->setPlainText(lines);
    const int far = int(f->box->lines().lineStart(400));
    text->scrollToSubstring(far, far + 4);
    // The bar has moved well down, and the character scrolled to maps back from its new place on
    // screen.
    QVERIFY(f->bar()->value() > 300);
    QCOMPARE(text->offsetAtPoint(text->characterRect(far).center()), far);
}

void TextBoxAccessibleTest::readsByItemsAsInTheWholeText_data()
{
    // Each row stresses item edges in its own way: blanks and breaks at either end, runs of empty
    // lines, sentences across breaks, a character taking two offsets, combining marks, one line,
    // and no text at all.
    QTest::addColumn<QString>("text");
    QTest::newRow("words and lines") << "Hello, world!\nsecond line here\nlast";
    QTest::newRow("blank lines and blanks") << "  one\n\n\n   \ntwo  \n\n";
    QTest::newRow("sentences over lines") << "A first one. A second\none goes on. Third?\n\nAnd a fourth.";
    QTest::newRow("pairs and marks") << "a\U0001F600b e\u0301\u0323x\n\U0001F600\n";
    QTest::newRow("a line break first and last") << "\nmiddle\n";
    QTest::newRow("one line") << "just one line";
    QTest::newRow("empty") << "";
}

// Characters, words, sentences and lines (ends and all) are what Qt's own text interface finds
// in the whole text, though the box reads only the lines around the offset.
void TextBoxAccessibleTest::readsByItemsAsInTheWholeText()
{
    QFETCH(QString, text);
    f->setText(text, 0, 0);
    QAccessibleTextInterface *box = this->text();
    QVERIFY(box);
    // Qt's own text interface over the whole text.
    const AccessibleString whole(text);
    // LineBoundary is not among these. Rows follow the box's wrapping and are checked in
    // readsByRowsAsTheyShow instead.
    const QAccessible::TextBoundaryType types[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                   QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                                   QAccessible::NoBoundary};
    for (const QAccessible::TextBoundaryType type : types) {
        for (const Side side : {Side::Before, Side::At, Side::After}) {
            // Offsets run from -1 to one past the size, so a five-character text is asked at -1
            // through 6. The -1 answers as the text's end.
            for (int offset = -1; offset <= int(text.size()) + 1; ++offset) {
                const Found found = itemOf(box, offset, type, side);
                // Qt's own search for the word or sentence at the text's very ends may never
                // end: those are checked below instead.
                const bool atAnEnd = offset == 0 || offset == -1 || offset == text.size();
                const bool wordOrSentence = type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary;
                // Only the At side is skipped at the ends; Before and After are still compared
                // there.
                if (side == Side::At && atAnEnd && wordOrSentence)
                    continue;
                const Found expected = itemOf(&whole, offset, type, side);
                if (!(found == expected)) {
                    // Type and side show as numbers; side 0, 1 and 2 stand for Before, At and
                    // After.
                    const QString where = QStringLiteral("type %1, side %2, offset %3: %4 instead of %5")
                                              .arg(int(type)).arg(int(side)).arg(offset)
                                              .arg(describe(found), describe(expected));
                    QFAIL(qPrintable(where));
                }
            }
        }
    }
}

void TextBoxAccessibleTest::readsAtTheTextsEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("start");
    // The boundary types are kept in int columns and cast back in the test.
    const int word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    QTest::newRow("a word at the start") << "Hello, world" << word << 0 << "Hello" << 0;
    QTest::newRow("blanks at the start") << "  one two" << word << 0 << "  " << 0;
    QTest::newRow("line breaks at the start") << "\n\none" << word << 0 << "\n\n" << 0;
    QTest::newRow("nothing but blanks and breaks") << " \n \n" << word << 0 << " \n \n" << 0;
    QTest::newRow("a sentence at the start") << "One. Two." << sentence << 0 << "One. " << 0;
    // At offset 7 of "one two" nothing follows, so the item is empty and both of its ends are 7.
    QTest::newRow("after a last word: nothing") << "one two" << word << 7 << "" << 7;
    QTest::newRow("the end as -1") << "one two" << word << -1 << "" << 7;
    // At offset 5 of "one  ", the item is the two trailing blanks, from 3 to 5.
    QTest::newRow("after blanks at the end: them") << "one  " << word << 5 << "  " << 3;
    QTest::newRow("after the last sentence: nothing") << "One. Two." << sentence << 9 << "" << 9;
}

// Where Qt's own search would go on for ever, the box answers as at any other place.
void TextBoxAccessibleTest::readsAtTheTextsEnds()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(QString, item);
    QFETCH(int, start);
    f->setText(text, 0, 0);
    QAccessibleTextInterface *box = this->text();
    QVERIFY(box);
    // The expected end is start plus the item's length; for example, "  " starting at 3 ends at 5.
    QCOMPARE(itemOf(box, offset, QAccessible::TextBoundaryType(type), Side::At), (Found{item, start, start + int(item.size())}));
}

void TextBoxAccessibleTest::readsByRowsAsTheyShow()
{
    // Three lines, of which the first is long enough to wrap into more than two rows (checked
    // below).
    const QString text = TextBoxFixture::words(0, 40) + QStringLiteral("\nshort\n") + TextBoxFixture::words(40, 30);
    f->setText(text, 0, 0);
    QAccessibleTextInterface *box = this->text();
    QVERIFY(box);
    QVERIFY(f->box->rowsOf(0) > 2);
    // Row after row from the start: each as the box shows it, the last of a line with its break.
    QString read;
    int start = -1;
    int end = -1;
    QString row = box->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    QCOMPARE(start, 0);
    QList<int> starts;
    // Asking after the last row gives start -1, which ends the loop.
    while (start >= 0) {
        QCOMPARE(row, text.mid(start, end - start));
        const qsizetype line = f->box->lines().lineAt(start);
        // The row's column within its line. For example, a row starting at offset 30 of a line
        // that starts at 0 has column 30, and the laid-out row there must start at that same
        // column.
        const int column = int(start - f->box->lines().lineStart(line));
        const LineLayout::Row shown = f->box->rowOf(line, f->rowInLine(start));
        QCOMPARE(shown.textStart(), column);
        starts << start;
        read += row;
        // Any offset within the row reads that row.
        int atStart = -1;
        int atEnd = -1;
        // The row's midpoint, (start + end) / 2, must read back the same row.
        QCOMPARE(box->textAtOffset((start + end) / 2, QAccessible::LineBoundary, &atStart, &atEnd), row);
        row = box->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
    }
    // Joined together, the rows give back the whole text, breaks included, so no row overlaps
    // another or is skipped.
    QCOMPARE(read, text);
    // One row is read for each row the box lays out over the three lines.
    QCOMPARE(starts.size(), f->box->rowsOf(0) + f->box->rowsOf(1) + f->box->rowsOf(2));
    // And back again, row before row.
    row = box->textAtOffset(-1, QAccessible::LineBoundary, &start, &end);
    for (qsizetype index = starts.size() - 1; index >= 0; --index) {
        QCOMPARE(start, starts.at(index));
        // Each step back must land on the start recorded on the way forward.
        row = box->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end);
    }
    // Before the first row there is nothing: start is -1 and the text is empty.
    QCOMPARE(start, -1);
    QVERIFY(row.isEmpty());
}

// A word or sentence of a line of hundreds of thousands of characters is read in the part
// near the offset asked about, not copied whole for each question.
void TextBoxAccessibleTest::readsALongLineNearTheOffset()
{
    // The x's take offsets 0 to 199,999, then come a blank, "end" at 200,001..200,003, the full
    // stop at 200,004, the break at 200,005 and "next" from 200,006.
    const QString line = QString(200'000, QLatin1Char('x')) + QStringLiteral(" end.");
    f->setText(line + QStringLiteral("\nnext"), 0, 0);
    QAccessibleTextInterface *box = this->text();
    QVERIFY(box);
    for (const QAccessible::TextBoundaryType type : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
        // Offset 100,000 lies halfway through the x's, far from any word or sentence edge. The
        // answer must contain it, span at most 1024 characters and still match the text at its
        // offsets.
        const Found found = itemOf(box, 100'000, type, Side::At);
        QVERIFY2(found.start <= 100'000 && found.end > 100'000, qPrintable(describe(found)));
        QVERIFY2(found.end - found.start <= 1024, qPrintable(QString::number(found.end - found.start)));
        QCOMPARE(found.text, line.mid(found.start, found.end - found.start));
    }
    // Near the line's end the items are whole, as ever.
    QCOMPARE(itemOf(box, 200'002, QAccessible::WordBoundary, Side::At), (Found{QStringLiteral("end"), 200'001, 200'004}));
    // Offset 200,006 is just past the break, so the word is "next" on the following line.
    QCOMPARE(itemOf(box, 200'006, QAccessible::WordBoundary, Side::At), (Found{QStringLiteral("next"), 200'006, 200'010}));
}

void TextBoxAccessibleTest::editsTheText_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    // Over "one\ntwo three".
    QTest::newRow("put in") << "insert" << 4 << 4 << "new " << "one\nnew two three";
    // Inserted at 3, "\r\nA\r" becomes "\nA\n": a CR LF pair and a lone CR each turn into one line
    // break.
    QTest::newRow("put in, with breaks of its own") << "insert" << 3 << 3 << "\r\nA\r" << "one\nA\n\ntwo three";
    // An insert far past the end lands at the end.
    QTest::newRow("put in beyond the end") << "insert" << 99 << 99 << "!" << "one\ntwo three!";
    // Deleting 2..5 takes "e\nt" and joins the lines into "onwo three".
    QTest::newRow("deleted") << "delete" << 2 << 5 << "" << "onwo three";
    // A reversed range deletes the same characters.
    QTest::newRow("deleted backwards") << "delete" << 5 << 2 << "" << "onwo three";
    // Replacing 4..7 puts "2" in place of "two".
    QTest::newRow("replaced") << "replace" << 4 << 7 << "2" << "one\n2 three";
}

void TextBoxAccessibleTest::editsTheText()
{
    QFETCH(QString, edit);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    QFETCH(QString, after);
    const QString before = QStringLiteral("one\ntwo three");
    f->setText(before, 0, 0);
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f->box);
    QVERIFY(box);
    QAccessibleEditableTextInterface *editable = box->editableTextInterface();
    QVERIFY(editable);
    // The same edit is made twice: once on the editable box and once after it turns read-only.
    const auto apply = [&] {
        if (edit == QLatin1String("insert"))
            editable->insertText(from, text);
        else if (edit == QLatin1String("delete"))
            editable->deleteText(from, to);
        else
            editable->replaceText(from, to, text);
    };
    apply();
    QCOMPARE(f->box->toPlainText(), after);
    // One step to undo, as typed.
    f->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f->box->toPlainText(), before);
    // A read-only box takes none.
    f->box->setReadOnly(true);
    // Through the interface, a read-only box takes no edit of any of the three kinds.
    apply();
    QCOMPARE(f->box->toPlainText(), before);
}

// Builds the application and runs each private slot as a test, with init before it and cleanup
// after.
QTEST_MAIN(TextBoxAccessibleTest)
#include "tst_textboxaccessible.moc"
