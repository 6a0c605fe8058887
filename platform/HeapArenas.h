#pragma once

namespace qk::platform {

// Keeps the C library's allocator to one heap for every thread. The players' libraries start
// decoder, demuxer and renderer threads anew for each video; with glibc's default each such thread
// may open a heap arena of its own (up to eight per core) that is never given back, so a student
// who opens lesson after lesson saw the program grow by megabytes per video. Call first thing in
// main, before any thread starts. Does nothing where the allocator is not glibc's.
void useOneHeapArena();

// Hands the free pages inside the heap back to the system. The allocator gives back on its own only
// what lies free at the heap's top; a player that closes leaves its frames' and buffers' blocks
// freed between blocks still in use, tens of megabytes that the program would go on holding. Call
// when a player has closed. Does nothing where the allocator is not glibc's.
void releaseFreedHeap();

} // namespace qk::platform
