// The image library (FreeImage) loads on the first call of one of its
// functions (platform/image_library.cpp); a conversion that is about to need
// it may start the load early instead.
#pragma once

// Starts loading the image library on a thread of its own, so that the first
// picture does not wait for it; a call of the library meanwhile waits for the
// load to end. A library that cannot be loaded is reported by that first call,
// as without this.
void StartLoadingImageLibrary();

// Waits for a load StartLoadingImageLibrary began; at once without one. Call
// it before the process exits: the library registers exit handlers of its own
// as it loads, and they must never run under a load still going on.
void FinishLoadingImageLibrary();
