/*
 * Reserves the descriptor table before running the program, and ends through EndOutOfMemory on
 * std::bad_alloc.
 */
#include "app/program_entry.h"
#include "platform/console.h"
#include "platform/descriptor_table.h"

#include <new>

int main(int argc, char **argv)
{
    ReserveDescriptorTable(RunDescriptors());
    try {
        ProgramEntry(argc, argv);
    } catch (const std::bad_alloc &) {
        EndOutOfMemory();
    }
}
