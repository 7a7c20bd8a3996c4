// The process's table of file descriptors, grown to its working size at the
// start. Linux grows the table when a new descriptor does not fit; in a
// process with several threads that growth waits for an RCU grace period,
// and every thread opening a file meanwhile waits with it (10 to 20 ms in a
// run of many files, started with only its three standard streams open, as
// schedulers and supervisors start it). Grown while the process has one
// thread, the table costs its memory only (8 bytes a slot).
#pragma once

// Makes room for at least `descriptors` descriptors (at most the soft limit
// on open files) and leaves no descriptor open. Call it before the first
// thread starts.
void ReserveDescriptorTable(int descriptors);

// What a run on every usable processor holds at once: each worker's input,
// output, folder and a few of the process's own.
int RunDescriptors();
