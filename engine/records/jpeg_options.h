// The JPEG options a run fixes, typed as the JPEG writer takes them
// (engine/output/jpeg_writer.h); FreeImage's save flags are made from them
// (engine/output/saving.h).
#pragma once

// The chroma subsampling: the luma's sampling factors against chroma's 1 x 1.
// Unnamed leaves libjpeg's own, which is 4:2:0.
enum class JpegSubsampling { S444, S422, S420, S411, Unnamed };

// How the scans are coded: standard (JFIF header), baseline without the JFIF
// and Adobe markers or a thumbnail, with optimised Huffman tables, or progressive.
enum class JpegSaveMode { Standard, Baseline, Optimised, Progressive };

struct JpegOptions {
    int quality = 75;  // 1..100
    JpegSubsampling subsampling = JpegSubsampling::Unnamed;
    JpegSaveMode saveMode = JpegSaveMode::Standard;
};
