// Front-to-back reading of a Targa source through a small buffer, for the
// check's packet walk and the grey+alpha decoder alike.
#pragma once

#include "engine/targa/targa_layout.h"

#include <algorithm>
#include <cstdint>

struct TargaStreamReader {
    void *source;
    int64_t size;
    TargaReadAt readAt;
    int64_t position;   // next byte to read; callers may move it forward to skip
    uint8_t buffer[16384];
    int64_t start = 0;
    int64_t length = 0;

    // Reads count bytes at position and moves past them; false when the
    // source ends first.
    bool Read(uint8_t *out, int64_t count)
    {
        while (count > 0) {
            if (position < start || position >= start + length) {
                start = position;
                length = std::min<int64_t>(size - position, sizeof buffer);
                if (length <= 0 || !readAt(source, start, buffer, length))
                    return false;
            }
            const int64_t take = std::min(count, start + length - position);
            std::copy_n(buffer + (position - start), take, out);
            out += take;
            position += take;
            count -= take;
        }
        return true;
    }
};
