/*
 * Defines one global input list, iterated in path order, not adding order.
 */
#include "engine/records/input_file_list.h"

std::map<QString, InputFileEntry> InputFileList;
