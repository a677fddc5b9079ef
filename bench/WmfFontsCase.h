#pragma once

#include "BenchResult.h"

class Fixtures;

// wmf-many-fonts: a text metafile of 24,000 texts, each in a font record of its own, that name
// 3,600 distinct fonts (eight faces, Western and East Asian character sets, 25 heights, three
// weights, upright or italic, plain, underlined or struck out). Ours plays it as the viewer
// draws a loaded metafile (the fonts its load made, into a 1000 x 1000 image); the baseline
// plays the same records with every font record the same one. Target: ours at most twice the
// baseline (the records draw bold, slanted and lined text in some 400 sized fonts, against one).
// The notes give the loads and a print-sized play (onto a PDF page at 1200 dots per inch) of
// both.
namespace WmfFontsCase {

BenchResult run(const Fixtures &fixtures, int runs);

} // namespace WmfFontsCase
