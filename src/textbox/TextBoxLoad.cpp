/*
 * Runs a TextLoadJob for the document and polls its progress on a timer. When the job reports
 * done, it hands the read lines to the document. Every way of ending goes through end, which stops
 * the timer and the job and emits finished.
 */
#include "textbox/TextBoxLoad.h"

#include "textbox/TextBoxDocument.h"

namespace {

constexpr int progressMs = 100;

} // namespace

TextBoxLoad::TextBoxLoad(TextBoxDocument &document, std::shared_ptr<FileReader> reader, const QString &path,
                         TextLoadLimits limits)
    : m_document(&document), m_job(TextLoadJob::start(std::move(reader), path, limits))
{
    m_progress.setInterval(progressMs);
    // Only a changed share is emitted; m_percent starts at -1, so the first reading normally goes
    // out.
    connect(&m_progress, &QTimer::timeout, this, [this] {
        const int percent = m_job->percentRead();
        if (percent != m_percent) {
            m_percent = percent;
            Q_EMIT progress(percent);
        }
    });
    m_progress.start();
    m_job->onDone([this] { done(); });
}

TextBoxLoad::~TextBoxLoad()
{
    // Nobody is told any more.
    blockSignals(true);
    stop();
}

void TextBoxLoad::stop()
{
    if (m_outcome == TextLoadOutcome::Running)
        end(TextLoadOutcome::Stopped);
}

void TextBoxLoad::done()
{
    // A load that has already ended, by stop for one, ignores a late done.
    if (m_outcome != TextLoadOutcome::Running)
        return;
    TextLoadOutcome outcome = m_job->outcome();
    if (outcome == TextLoadOutcome::Loaded) {
        std::optional<TextLines::Read> read = m_job->take();
        if (m_document && read) {
            m_format = read->format;
            m_document->setLines(std::move(read->lines));
        } else {
            // If the document is gone or the job gave no lines, the load counts as stopped.
            outcome = TextLoadOutcome::Stopped;
        }
    }
    end(outcome);
}

void TextBoxLoad::end(TextLoadOutcome outcome)
{
    m_outcome = outcome;
    m_progress.stop();
    m_job->stop();
    Q_EMIT finished(outcome);
}
