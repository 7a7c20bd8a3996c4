// The completion scripts of bash, zsh and fish for the options.
#pragma once

#include "cli/tools/completion_options.h"

QString BashCompletion(const std::vector<CompletedOption> &options);
QString ZshCompletion(const std::vector<CompletedOption> &options);
QString FishCompletion(const std::vector<CompletedOption> &options);
