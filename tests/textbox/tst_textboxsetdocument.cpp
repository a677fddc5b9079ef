// A text box showing a document that another holds: two boxes on one document, an edit made
// through the document alone, and who deletes what when the box or the document goes.

#include "TextBoxFixture.h"
#include "support/TestCase.h"

#include <QPointer>

class TextBoxSetDocumentTest : public TestCase
{
    Q_OBJECT

    std::unique_ptr<TextBoxFixture> f;

private Q_SLOTS:
    void init()
    {
        failOnUnexpectedWarnings();
        f = TextBoxFixture::shown();
        QVERIFY2(f, "the box's window did not show");
    }
    void cleanup() { f.reset(); }

    void twoBoxesShowOneDocument();
    void anEditOfTheDocumentMovesTheCaretWithTheText_data();
    void anEditOfTheDocumentMovesTheCaretWithTheText();
    void theBoxDeletesOnlyItsOwnDocument();
    void aDocumentGoneWhileShownLeavesAnEmptyBox();
};

void TextBoxSetDocumentTest::twoBoxesShowOneDocument()
{
    TextBoxDocument document;
    document.setPlainText(TextBoxFixture::words(0, 40));
    f->box->setDocument(&document);
    TextBox other(f->clipboard, &f->window);
    other.setGeometry(0, 0, 160, 200);
    other.setDocument(&document);
    QCOMPARE(f->box->document(), &document);
    QCOMPARE(&f->box->lines(), &other.lines());

    // Typed in one box, the text and the history are the other's too, wrapped at its width.
    other.setCursorPosition(document.characterCount());
    f->box->setCursorPosition(0);
    f->type(QStringLiteral("new "));
    QCOMPARE(other.toPlainText(), QStringLiteral("new ") + TextBoxFixture::words(0, 40));
    QVERIFY(other.rowsOf(0) > f->box->rowsOf(0));
    QCOMPARE(other.position(), document.characterCount());
    QVERIFY(other.canUndo());
    other.undo();
    QCOMPARE(f->box->toPlainText(), TextBoxFixture::words(0, 40));
    QVERIFY(!document.isModified());
}

void TextBoxSetDocumentTest::anEditOfTheDocumentMovesTheCaretWithTheText_data()
{
    // "ab\ncd\nef" with the caret in "cd" (before d, 4) and the anchor at the text's start; the
    // document replaces from..to by text.
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("anchor");
    QTest::addColumn<qint64>("caret");
    QTest::newRow("lines put in before the caret, at the anchor") << 0ll << 0ll << "x\ny\n" << 4ll << 8ll;
    QTest::newRow("a line taken out before the caret") << 0ll << 3ll << "" << 0ll << 1ll;
    QTest::newRow("text put in after it") << 6ll << 6ll << "zz\n" << 0ll << 4ll;
    QTest::newRow("text put in at the caret goes before it") << 4ll << 4ll << "q" << 0ll << 5ll;
    QTest::newRow("the caret's characters replaced") << 3ll << 5ll << "CDE" << 0ll << 6ll;
}

void TextBoxSetDocumentTest::anEditOfTheDocumentMovesTheCaretWithTheText()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QString, text);
    QFETCH(qint64, anchor);
    QFETCH(qint64, caret);
    TextBoxDocument document;
    document.setPlainText(u"ab\ncd\nef");
    f->box->setDocument(&document);
    f->box->select(0, 4);
    const QRect caretBefore = f->box->cursorRect(f->box->position());

    document.replace(from, to, text);
    QCOMPARE(f->box->anchor(), anchor);
    QCOMPARE(f->box->position(), caret);
    // The rows follow the lines: the caret shows on the row of its line.
    const qint64 linesAbove = f->box->lines().lineAt(caret) - 1;
    QCOMPARE(f->box->cursorRect(caret).top(), caretBefore.top() + int(linesAbove) * f->rowHeight());
    // Undone through the document, the box shows the text as it was.
    QVERIFY(document.undo());
    QCOMPARE(f->box->toPlainText(), QStringLiteral("ab\ncd\nef"));
    QCOMPARE(f->box->cursorRect(4).top(), caretBefore.top());
}

void TextBoxSetDocumentTest::theBoxDeletesOnlyItsOwnDocument()
{
    QPointer<TextBoxDocument> own = f->box->document();
    QVERIFY(own);
    QCOMPARE(own->parent(), static_cast<QObject *>(f->box));
    auto given = std::make_unique<TextBoxDocument>();
    given->setPlainText(u"given");
    f->box->setDocument(given.get());
    // The one it made for itself went; the given one shows from its start.
    QVERIFY(!own);
    QCOMPARE(f->box->toPlainText(), QStringLiteral("given"));
    QCOMPARE(f->box->position(), qint64(0));

    // Given another, or gone, the box leaves the document as it is, and tells it nothing more.
    TextBoxDocument second;
    f->box->setDocument(&second);
    f->box->setDocument(given.get());
    delete f->box;
    f->box = nullptr;
    given->replace(0, 0, u"still ");
    QCOMPARE(given->toPlainText(), QStringLiteral("still given"));
    QVERIFY(given->canUndo());
}

void TextBoxSetDocumentTest::aDocumentGoneWhileShownLeavesAnEmptyBox()
{
    auto document = std::make_unique<TextBoxDocument>();
    document->setPlainText(TextBoxFixture::words(0, 200));
    f->box->setDocument(document.get());
    f->box->setCursorPosition(document->characterCount());
    document.reset();

    // The box shows an empty text of its own and takes typing as before.
    QVERIFY(f->box->document());
    QCOMPARE(f->box->document()->parent(), f->box);
    QCOMPARE(f->box->characterCount(), 0);
    QCOMPARE(f->box->position(), qint64(0));
    QCOMPARE(f->bar()->maximum(), 0);
    f->type(QStringLiteral("typed"));
    QCOMPARE(f->box->toPlainText(), QStringLiteral("typed"));
    f->box->undo();
    QCOMPARE(f->box->characterCount(), qint64(0));
}

QTEST_MAIN(TextBoxSetDocumentTest)
#include "tst_textboxsetdocument.moc"
