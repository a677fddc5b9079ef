// The text box's scroll bar brought to its end: the text's end shows, however many rows the
// lines not laid out yet take.

#include "TextBoxFixture.h"
#include "support/TestCase.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// lineCount lines "line <n>", those from wrapFrom on (and every 1000th) long enough to wrap over
// several rows of the box, the last one of lastWords words.
QString textWrappingFrom(int lineCount, int wrapFrom, int lastWords)
{
    QStringList lines;
    for (int n = 0; n + 1 < lineCount; ++n) {
        const bool wraps = n >= wrapFrom || n % 1000 == 999;
        lines << (wraps ? QStringLiteral("line %1 ").arg(n) + TextBoxFixture::words(n, 12) : QStringLiteral("line %1").arg(n));
    }
    lines << QStringLiteral("line %1 ").arg(lineCount - 1) + TextBoxFixture::words(0, lastWords);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TextBoxScrollBarTest : public TestCase
{
    Q_OBJECT

    std::unique_ptr<TextBoxFixture> f;

    // Presses the bar's handle, drags it below the bar's end and lets it go, as a hand does.
    void dragTheHandleDown()
    {
        QScrollBar *bar = f->bar();
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QPoint handle =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), bar->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(bar->isSliderDown());
        // Down in steps, the box painting between them as it would on screen.
        for (int y = handle.y(); y < bar->height() + 40; y += 20) {
            send(QEvent::MouseMove, QPoint(handle.x(), y), Qt::NoButton, Qt::LeftButton);
            f->box->viewport()->repaint();
        }
        send(QEvent::MouseButtonRelease, QPoint(handle.x(), bar->height() + 40), Qt::LeftButton, Qt::NoButton);
        f->box->viewport()->repaint();
    }

private Q_SLOTS:
    void init()
    {
        failOnUnexpectedWarnings();
        f = TextBoxFixture::shown();
        QVERIFY2(f, "the box's window did not show");
    }
    void cleanup() { f.reset(); }

    void theBarAtItsEndShowsTheLastLine_data();
    void theBarAtItsEndShowsTheLastLine();
};

void TextBoxScrollBarTest::theBarAtItsEndShowsTheLastLine_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("wrapFrom");
    QTest::addColumn<int>("lastWords");
    QTest::addColumn<bool>("dragged");
    QTest::newRow("handle dragged, the last lines wrap") << 20000 << 19970 << 12 << true;
    QTest::newRow("bar's end key, the last lines wrap") << 20000 << 19970 << 12 << false;
    QTest::newRow("handle dragged, no line wraps") << 20000 << 20000 << 0 << true;
    QTest::newRow("handle dragged, a short text that wraps") << 40 << 0 << 12 << true;
    // Laid out in segments, each counted at an average width until it is laid out.
    QTest::newRow("handle dragged, the last line a long one") << 20000 << 20000 << 30000 << true;
}

void TextBoxScrollBarTest::theBarAtItsEndShowsTheLastLine()
{
    QFETCH(int, lineCount);
    QFETCH(int, wrapFrom);
    QFETCH(int, lastWords);
    QFETCH(bool, dragged);
    f->setText(textWrappingFrom(lineCount, wrapFrom, lastWords), 0, 0);
    f->box->viewport()->repaint();
    QVERIFY(f->bar()->maximum() > 0);
    if (dragged) {
        dragTheHandleDown();
    } else {
        f->bar()->triggerAction(QAbstractSlider::SliderToMaximum);
        f->box->viewport()->repaint();
    }
    QCOMPARE(f->bar()->value(), f->bar()->maximum());
    // The last line's last row is the bottom row shown, the text's end at its end.
    const int bottom = f->margin + (f->shownRows() - 1) * f->rowHeight() + f->rowHeight() / 2;
    f->click(QPoint(f->box->viewport()->width() - 2, bottom));
    QCOMPARE(f->box->lines().lineAt(f->box->position()), lineCount - 1);
    QCOMPARE(f->box->position(), f->box->characterCount());
    // And the row above it shows what comes before, not the text's end again.
    f->click(QPoint(f->box->viewport()->width() - 2, bottom - f->rowHeight()));
    QVERIFY(f->box->position() < f->box->characterCount());
    // The bar stays at its end, its rows counted as they are now laid out.
    QCOMPARE(f->bar()->value(), f->bar()->maximum());
}

QTEST_MAIN(TextBoxScrollBarTest)
#include "tst_textboxscrollbar.moc"
