#pragma once

#include "BenchResult.h"

class Fixtures;

// The deep search, against a plain readdir walk of the same folders or against find.
namespace SearchTreeCase {

// Through a whole tree.
BenchResult run(const Fixtures &fixtures, int runs);
// Through one folder of a million files.
BenchResult runFlat(const Fixtures &fixtures, int runs);

// Down a chain of deepChainDepth folders, one in another, with one file at the bottom: far
// deeper than one path reaches, so find is the baseline.
constexpr int deepChainDepth = 20000;
BenchResult runDeep(const Fixtures &fixtures, int runs);

} // namespace SearchTreeCase
