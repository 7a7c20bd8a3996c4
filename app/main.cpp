/*
 * Runs the whole program and hands an uncaught allocation failure to EndOutOfMemory.
 */
#include "app/program_entry.h"
#include "platform/console.h"

#include <new>

int main(int argc, char **argv)
{
    try {
        ProgramEntry(argc, argv);
    } catch (const std::bad_alloc &) {
        EndOutOfMemory();
    }
}
