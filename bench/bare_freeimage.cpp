// The floor: FreeImage's own Targa load and JPEG save, nothing else.
//   bare_freeimage IN.tga OUT.jpg FLAGS
//   bare_freeimage --start-up      loads the library and ends (start-up cost)
#include <FreeImage.h>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--start-up") == 0)
        return FreeImage_GetVersion() ? 0 : 1;
    if (argc != 4)
        return 2;
    FIBITMAP *bitmap = FreeImage_Load(FIF_TARGA, argv[1], 0);
    if (!bitmap)
        return 1;
    const bool saved = FreeImage_Save(FIF_JPEG, bitmap, argv[2], std::atoi(argv[3]));
    FreeImage_Unload(bitmap);
    return saved ? 0 : 1;
}
