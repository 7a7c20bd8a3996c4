/*
 * Recognises grey Targa of 16 bits, 8 of them alpha.
 */
#include "engine/targa/grey_alpha.h"

bool IsGreyAlphaTarga(const TargaLayout &layout)
{
    return (layout.imageType == 3 || layout.imageType == 11) && layout.depth == 16
        && TargaAlphaBits(layout) == 8;
}
