#pragma once

namespace qk::platform {

// Keeps the C library's allocator to one heap for every thread. The players' libraries start
// decoder, demuxer and renderer threads anew for each video; with glibc's default each such thread
// may open a heap arena of its own (up to eight per core) that is never given back, so a student
// who opens lesson after lesson saw the program grow by megabytes per video. Call first thing in
// main, before any thread starts. Does nothing where the allocator is not glibc's.
void useOneHeapArena();

} // namespace qk::platform
