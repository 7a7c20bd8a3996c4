// The image library (FreeImage) loads on the first call of one of its
// functions (platform/image_library.cpp); a conversion that is about to need
// it may start the load early instead.
#pragma once

// Starts loading the image library on a thread of its own, so that the first
// picture does not wait for it; a call of the library meanwhile waits for the
// load to end. A library that cannot be loaded is reported by that first call,
// as without this. The thread is joined when the process exits.
void StartLoadingImageLibrary();
