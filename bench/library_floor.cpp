// The compute limit of many files: the JPEG library alone encoding one
// picture's pixels COUNT times on THREADS threads of one process, into memory,
// with the product's default settings (quality 95, 4:4:4). No process starts,
// no reading, no file written: what no converter using the library can beat.
//   library_floor IN.tga COUNT THREADS
// IN is an uncompressed 24-bit Targa; its rows go to the encoder as they lie.
#include <algorithm>
#include <atomic>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace {

void Encode(const unsigned char *pixels, unsigned width, unsigned height, bool bottomUp)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = width;
    info.image_height = height;
    info.in_color_space = JCS_EXT_BGR;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        const unsigned line = bottomUp ? height - 1 - info.next_scanline : info.next_scanline;
        auto *row = const_cast<JSAMPLE *>(pixels + size_t(line) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(output);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
    std::vector<unsigned char> targa(size_t(std::max<std::streamoff>(0, file.tellg())));
    file.seekg(0);
    file.read(reinterpret_cast<char *>(targa.data()), std::streamsize(targa.size()));
    if (targa.size() < 18 || targa[2] != 2 || targa[16] != 24)
        return 1;
    const unsigned width = targa[12] | targa[13] << 8;
    const unsigned height = targa[14] | targa[15] << 8;
    const size_t start = 18 + size_t(targa[0]);
    if (targa.size() < start + size_t(width) * height * 3)
        return 1;
    const bool bottomUp = (targa[17] & 0x20) == 0;
    const int count = std::atoi(argv[2]);
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < std::atoi(argv[3]); ++t)
        threads.emplace_back([&] {
            while (next.fetch_add(1) < count)
                Encode(targa.data() + start, width, height, bottomUp);
        });
    for (std::thread &thread : threads)
        thread.join();
    return 0;
}
