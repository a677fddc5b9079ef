#pragma once

#include <QByteArray>

// A file's inode flags (chattr): the ones a user sets on a file of theirs to tell backups and
// the clock to leave it be (nodump, noatime), given to the new file that is to take its place.
namespace FileFlags {

// Gives the open file to the flags of the file at from (links followed) that a new file can
// take. 0 when there is none to give, or they are given; else the errno value: the new file
// then cannot stand for the old one.
int copy(const QByteArray &from, int to);

} // namespace FileFlags
