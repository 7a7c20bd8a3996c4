/*
 * Copies both process-wide records by value into one new record.
 */
#include "engine/run_state.h"

RunRecord CopyRunRecord()
{
    return {Settings, ConversionJob};
}
