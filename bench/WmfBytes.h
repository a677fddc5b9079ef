#pragma once

#include <QByteArray>

#include <initializer_list>

// Metafiles built record by record for the bench cases.
namespace WmfBytes {

void addWord(QByteArray &out, int value);
// A record of 16-bit parameters.
void addRecord(QByteArray &out, quint16 function, std::initializer_list<int> words);
// A record with its parameter bytes as given (padded to whole words).
void addRawRecord(QByteArray &out, quint16 function, QByteArray params);
// A placeable metafile of the records (the end-of-file record added), its frame width x height
// units at unitsPerInch, its object table objects slots long.
QByteArray placeable(const QByteArray &records, int width, int height, int unitsPerInch, int objects);

} // namespace WmfBytes
