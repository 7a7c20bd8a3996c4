// The built-in English texts as one flat sequence: "_GROUP_", name, then
// key/text pairs, ..., ending with "_END_" in the place of a key.
#pragma once

extern const char16_t *const BuiltinLanguageData[];
