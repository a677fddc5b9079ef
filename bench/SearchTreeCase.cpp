#include "SearchTreeCase.h"

#include "Baseline.h"
#include "BenchTools.h"
#include "Fixtures.h"
#include "GapWatch.h"
#include "search/DeepSearch.h"
#include "search/ResultList.h"
#include "support/DeepChain.h"
#include "support/TestServices.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace {

// What the search is set against.
enum class SearchBaseline {
    // An in-process readdir walk (Baseline::walkMatching); find's time is noted beside it.
    ReaddirWalk,
    // find <folder> -iname <pattern>, for a tree deeper than one path reaches.
    Find,
};

// What one case searches and what the search must find.
struct SearchSpec
{
    QString folder;
    QString pattern;
    int expectedFiles;
    int expectedFolders;
    std::optional<double> gapTargetMs;
    SearchBaseline baseline = SearchBaseline::ReaddirWalk;
};

struct SearchRun
{
    double ms = -1.0;
    double longestGapMs = 0.0;
    double longestCpuGapMs = 0.0;
    QString error;
};

// One search through the tree in a shown search window, as the user starts it.
SearchRun searchOnce(TestServices &services, const SearchSpec &spec)
{
    SearchRun run;
    DeepSearch search(services.services());
    search.mnuSearchFor_Click();
    Dig &dig = *search.window().get();
    dig.txtvalue()->setText(spec.folder);
    dig.textval()->setText(spec.pattern);
    dig.Check1()->setChecked(true);
    QCoreApplication::processEvents();
    services.dialogs.clear();

    GapWatch gaps;
    QElapsedTimer timer;
    timer.start();
    // Start Search returns at once; the search goes on from the event loop until its summary.
    QEventLoop searching;
    QObject::connect(&dig, &Dig::idle, &searching, &QEventLoop::quit);
    dig.Command2_Click();
    if (dig.isBusy())
        searching.exec();
    run.ms = BenchTools::elapsedMs(timer);
    gaps.stop();
    run.longestGapMs = gaps.longestMs();
    run.longestCpuGapMs = gaps.longestCpuMs();

    const QString summary =
        QStringLiteral(" %1 files found in %2 directories").arg(spec.expectedFiles).arg(spec.expectedFolders);
    if (dig.List1()->count() != spec.expectedFiles || services.dialogs.messageTexts() != QStringList{summary})
        run.error = QStringLiteral("the search listed %1 files and said %2")
                        .arg(dig.List1()->count())
                        .arg(services.dialogs.messageTexts().join(QStringLiteral(" / ")));
    return run;
}

QString milliseconds(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

// find's run over the folder: the paths it printed, or nothing when it failed.
std::optional<qsizetype> findMatching(const QString &folder, const QString &pattern)
{
    QProcess find;
    find.setStandardErrorFile(QProcess::nullDevice());
    find.start(QStringLiteral("find"), {folder, QStringLiteral("-iname"), pattern});
    if (!find.waitForStarted())
        return std::nullopt;
    QByteArray printed;
    // Read as it comes: a path 40,000 bytes long fills a pipe.
    while (find.state() != QProcess::NotRunning || find.bytesAvailable() > 0) {
        find.waitForReadyRead(1000);
        printed += find.readAllStandardOutput();
    }
    if (find.exitStatus() != QProcess::NormalExit || find.exitCode() != 0)
        return std::nullopt;
    return printed.count('\n');
}

// The baseline's run: how many files it found, or nothing when it failed.
std::optional<size_t> baselineOnce(const SearchSpec &spec)
{
    if (spec.baseline == SearchBaseline::Find) {
        const std::optional<qsizetype> found = findMatching(spec.folder, spec.pattern);
        return found ? std::optional<size_t>(size_t(*found)) : std::nullopt;
    }
    return Baseline::walkMatching(QFile::encodeName(spec.folder), spec.pattern.toUtf8()).size();
}

BenchResult runSearch(const SearchSpec &spec, int runs)
{
    BenchResult result;
    const QString &tree = spec.folder;
    const QString &pattern = spec.pattern;
    const int expectedFiles = spec.expectedFiles;
    TestServices services;
    services.dialogs.acceptAllMessages();

    // The first search warms the caches; the peak memory after it is the search's own.
    const std::optional<double> before = BenchTools::peakResidentMiB();
    const SearchRun first = searchOnce(services, spec);
    if (!first.error.isEmpty()) {
        result.error = first.error;
        return result;
    }
    result.peakMiB = BenchTools::peakResidentMiB();
    if (before)
        result.notes.append(QStringLiteral("peak memory before the first search: %1 MiB")
                                .arg(QString::number(*before, 'f', 1)));
    const QString baselineName =
        spec.baseline == SearchBaseline::Find ? QStringLiteral("find") : QStringLiteral("the readdir walk");
    if (baselineOnce(spec) != size_t(expectedFiles)) {
        result.error = QStringLiteral("%1 did not find %2 files").arg(baselineName).arg(expectedFiles);
        return result;
    }

    QList<double> gaps;
    QList<double> cpuGaps;
    for (int i = 0; i < runs; ++i) {
        const SearchRun ours = searchOnce(services, spec);
        if (!ours.error.isEmpty()) {
            result.error = ours.error;
            return result;
        }
        result.oursMs.append(ours.ms);
        gaps.append(ours.longestGapMs);
        cpuGaps.append(ours.longestCpuGapMs);

        QElapsedTimer timer;
        timer.start();
        const std::optional<size_t> found = baselineOnce(spec);
        result.baselineMs.append(BenchTools::elapsedMs(timer));
        if (found != size_t(expectedFiles)) {
            result.error = QStringLiteral("%1 found %2 files").arg(baselineName).arg(found ? qint64(*found) : -1);
            return result;
        }
    }
    result.gapTargetMs = spec.gapTargetMs;
    result.longestGapMs = *std::max_element(gaps.begin(), gaps.end());
    const auto each = [](const QList<double> &values) {
        QStringList texts;
        for (double value : values)
            texts.append(milliseconds(value));
        return texts.join(QStringLiteral(", "));
    };
    result.notes.append(QStringLiteral("longest gap between two yields, per run: %1").arg(each(gaps)));
    result.notes.append(QStringLiteral("the same in the window thread's own processor time: %1").arg(each(cpuGaps)));

    // For the record: the system's own tool on the same tree, when it is not the baseline.
    if (spec.baseline != SearchBaseline::Find) {
        QProcess find;
        find.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        find.start(QStringLiteral("find"), {tree, QStringLiteral("-iname"), pattern});
        if (find.waitForFinished(120 * 1000) && find.exitCode() == 0)
            result.notes.append(
                QStringLiteral("find <tree> -iname '%1': %2").arg(pattern, milliseconds(BenchTools::elapsedMs(timer))));
    }
    if (const std::optional<double> end = BenchTools::peakResidentMiB())
        result.notes.append(QStringLiteral("peak memory after all runs: %1 MiB").arg(QString::number(*end, 'f', 1)));
    return result;
}

} // namespace

namespace SearchTreeCase {

BenchResult run(const Fixtures &fixtures, int runs)
{
    // One name in matchEvery matches; the top folder and every folder below it are entered.
    return runSearch({fixtures.searchTree(), QStringLiteral("*.log"), 222220 / Fixtures::matchEvery, 11111, 15.0}, runs);
}

BenchResult runFlat(const Fixtures &fixtures, int runs)
{
    // Every file matches: the read and the hand-over of a million names.
    return runSearch({fixtures.flatFolder(), QStringLiteral("*.*"), Fixtures::flatFilesCount, 1, 50.0}, runs);
}

BenchResult runDeep(const Fixtures &fixtures, int runs)
{
    // Made here and removed at the end a level at a time: a temporary folder's own removal
    // goes by whole paths, which end far above the bottom of this chain.
    BenchResult result;
    const QString folder = fixtures.root() + QStringLiteral("/deep-chain");
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("cannot create %1").arg(folder);
        return result;
    }
    {
        const DeepChain chain(folder, "d", deepChainDepth, "deep.log", QByteArray());
        if (!chain.isMade()) {
            result.error = QStringLiteral("cannot make the chain of %1 folders in %2").arg(deepChainDepth).arg(folder);
            return result;
        }
        // The one file at the bottom; the top and every folder of the chain are entered.
        result = runSearch({folder, QStringLiteral("*.log"), 1, deepChainDepth + 1, std::nullopt, SearchBaseline::Find},
                           runs);
    }
    QDir().rmdir(folder);
    return result;
}

} // namespace SearchTreeCase
