// The floor: FreeImage's own Targa load and JPEG save, nothing else.
//   bare_freeimage IN.tga OUT.jpg FLAGS
//   bare_freeimage --start-up      loads the library and ends (start-up cost)
// Built a second time as bare_freeimage_qtcore, which also links QtCore and
// passes the input's name through a QString: the floor plus what loading
// QtCore (and the libraries it brings) costs every program that uses it.
#include <FreeImage.h>
#include <cstdlib>
#include <cstring>
#ifdef BARE_WITH_QTCORE
#include <QString>
#endif

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--start-up") == 0)
        return FreeImage_GetVersion() ? 0 : 1;
    if (argc != 4)
        return 2;
#ifdef BARE_WITH_QTCORE
    const QByteArray input = QString::fromLocal8Bit(argv[1]).toLocal8Bit();
    FIBITMAP *bitmap = FreeImage_Load(FIF_TARGA, input.constData(), 0);
#else
    FIBITMAP *bitmap = FreeImage_Load(FIF_TARGA, argv[1], 0);
#endif
    if (!bitmap)
        return 1;
    const bool saved = FreeImage_Save(FIF_JPEG, bitmap, argv[2], std::atoi(argv[3]));
    FreeImage_Unload(bitmap);
    return saved ? 0 : 1;
}
