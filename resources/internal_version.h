// The internal version number, written only here: VersionText gives the
// title's "2.7" from it, and CMakeLists.txt reads the project version from
// this line (270 -> 2.7, 271 -> 2.7.1).
#pragma once

inline constexpr int InternalVersion = 270;
