#include "app/program_entry.h"

int main(int argc, char **argv)
{
    ProgramEntry(argc, argv);
}
