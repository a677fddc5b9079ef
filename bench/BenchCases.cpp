/*
 * Holds every bench case in one table and finds a case by its name. Each entry gives a name, a
 * count, two optional values, the fixture makers it needs (the list may be empty) and the function
 * that runs it. The table is a function-local static, built on the first call and kept until exit,
 * so a pointer that findBenchCase hands out stays valid for the whole run.
 */
#include "BenchCases.h"

#include "CopyCase.h"
#include "EditorCase.h"
#include "EditorEditCase.h"
#include "EditorFindCase.h"
#include "EditorSaveCase.h"
#include "FolderRefreshCase.h"
#include "PaneOpenCase.h"
#include "StartCase.h"
#include "SearchTreeCase.h"
#include "SettingsSaveCase.h"
#include "SettingsStartCase.h"
#include "WmfFontsCase.h"
#include "WmfObjectsCase.h"

const QList<BenchCase> &benchCases()
{
    // Built once, on first use; C++ makes that first construction thread-safe. Each of the 18
    // names differs from the rest, so a lookup by name can only land on one entry.
    static const QList<BenchCase> cases = {
        {QStringLiteral("pane-open-100k"), 7, 2.0, 100.0, {&Fixtures::makeManyFiles, &Fixtures::makeEmptyFolder},
         &PaneOpenCase::runAll},
        {QStringLiteral("pane-open-100k-pattern"), 7, std::nullopt, std::nullopt,
         {&Fixtures::makeManyFiles, &Fixtures::makeEmptyFolder}, &PaneOpenCase::runPattern},
        {QStringLiteral("copy-1g"), 5, 1.25, std::nullopt, {&Fixtures::makeBigFile}, &CopyCase::run},
        {QStringLiteral("folder-refresh-5"), 11, 5.0, std::nullopt, {&Fixtures::makeManyFolders},
         &FolderRefreshCase::run},
        {QStringLiteral("folder-refresh-5-changed"), 11, 5.0, std::nullopt, {&Fixtures::makeManyFolders},
         &FolderRefreshCase::runChanged},
        {QStringLiteral("start-100k"), 7, 2.0, 60.0, {&Fixtures::makeManyFiles}, &StartCase::run},
        {QStringLiteral("search-tree"), 5, 1.5, std::nullopt, {&Fixtures::makeSearchTree}, &SearchTreeCase::run},
        {QStringLiteral("search-flat-1m"), 3, std::nullopt, std::nullopt, {&Fixtures::makeFlatFolder},
         &SearchTreeCase::runFlat},
        {QStringLiteral("search-deep-20k"), 5, 3.0, std::nullopt, {}, &SearchTreeCase::runDeep},
        {QStringLiteral("editor-find-up"), 11, std::nullopt, std::nullopt, {}, &EditorFindCase::run},
        // Memory: under three times the file's size.
        {QStringLiteral("editor-open-59m"), 5, std::nullopt, 3.0 * double(Fixtures::bigLogBytes) / double(1 << 20),
         {&Fixtures::makeBigLog}, &EditorCase::runOpen},
        {QStringLiteral("editor-long-line"), 5, std::nullopt, std::nullopt,
         {&Fixtures::makeHexLine, &Fixtures::makeLongHexLines, &Fixtures::makeMarkLine},
         &EditorCase::runLongLine},
        {QStringLiteral("editor-save-59m"), 5, 2.0, std::nullopt, {&Fixtures::makeBigLog}, &EditorSaveCase::run},
        {QStringLiteral("editor-edit-4m"), 11, 2.0, std::nullopt, {&Fixtures::makeManyLines}, &EditorEditCase::run},
        {QStringLiteral("settings-start"), 21, 3.0, std::nullopt, {}, &SettingsStartCase::run},
        {QStringLiteral("settings-save-100m"), 7, 2.0, std::nullopt, {}, &SettingsSaveCase::run},
        {QStringLiteral("wmf-objects"), 21, 5.0, std::nullopt, {}, &WmfObjectsCase::run},
        {QStringLiteral("wmf-many-fonts"), 7, 2.0, std::nullopt, {}, &WmfFontsCase::run},
    };
    // The caller gets a reference into the static table, not a copy.
    return cases;
}

// Returns a pointer into the table, or nullptr when no entry has that name. An empty or unknown
// name gives nullptr.
const BenchCase *findBenchCase(const QString &name)
{
    // A linear scan over the 18 entries, with an exact and case-sensitive QString comparison, so
    // "Copy-1g" does not find "copy-1g".
    for (const BenchCase &benchCase : benchCases()) {
        if (benchCase.name == name)
            return &benchCase;
    }
    return nullptr;
}
