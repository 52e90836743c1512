#pragma once
// Dividing the long records of the file list into half-overlapping blocks
// of one length, each written as a SEG-2 file in the list's folder; the
// list of blocks then replaces the file list. Either each file is divided
// on its own ("<name>_000.sg2", ...), or all files are first joined end to
// end (one recording split over several files: "divided_000.sg2", ...).
// Block b starts at b x (L / 2); a block that would end beyond the record
// is moved back to end at its last sample and is the last one. The list
// stays as it was when the user cancels or a file does not fit the others.
class CFileGroup;

// Asks "Connect all files before dividing ?" and runs one of the two.
// Returns the number of records of the new list (0: the list is unchanged).
int DivideIntoBlocks(CFileGroup& group);
int ConnectAndDivide(CFileGroup& group);
int DivideEachFile(CFileGroup& group);

// The start of block b of a record of `length` samples divided into blocks
// of L; *last is set when the block is the record's last one. A record
// shorter than a block has one block, from 0.
int BlockStart(int b, int L, int length, bool* last);
