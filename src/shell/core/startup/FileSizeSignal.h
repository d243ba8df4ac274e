#pragma once
// A process that writes past its file-size limit (ulimit -f, prlimit --fsize) is ended by the
// system's signal unless it ignores it; ignored, the write fails with "File too large" and takes
// the way every failed write takes: the old file kept and the reason in a box.
namespace morva {

// Called first thing at start-up.
void IgnoreFileSizeSignal();

} // namespace morva
