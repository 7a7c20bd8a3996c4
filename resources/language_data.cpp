#include "resources/language_data.h"

// The full English text set is filled in group by group.
const char16_t *const BuiltinLanguageData[] = {
    u"_GROUP_", u"Msg",
    u"Error", u"Error",
    u"_END_", u"",
};
