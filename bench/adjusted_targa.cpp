// Writes the pixels a colour adjustment leaves as a Targa of their own, so a
// plain conversion of them gives the encoder the same work as the adjusted run.
//   adjusted_targa IN.tga OUT.tga BRIGHTNESS CONTRAST GAMMA
#include <FreeImage.h>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 6)
        return 2;
    FIBITMAP *bitmap = FreeImage_Load(FIF_TARGA, argv[1], 0);
    if (!bitmap)
        return 1;
    const bool made = FreeImage_AdjustColors(bitmap, std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5]), FALSE)
                      && FreeImage_Save(FIF_TARGA, bitmap, argv[2], TARGA_DEFAULT);
    FreeImage_Unload(bitmap);
    return made ? 0 : 1;
}
