// Where the game's files are: next to the program, so that it runs wherever it was installed
// (and from its build folder).
#pragma once

#include <string>

namespace platform {

// The folder of the running program (from /proc/self/exe), or "" when the system cannot tell.
std::string ProgramDir();

// The folder holding the game's art/, fonts/ and nicknames.txt: <program dir>/../share/noodlemarch
// for an installed game, <program dir>/assets in the build folder (a link to the sources' assets).
// Throws FatalError naming the places it looked when neither holds the art.
std::string AssetRoot();

// The same search from a given program folder ("" when none of the places holds the art).
std::string FindAssetRoot(const std::string& program_dir);

}  // namespace platform
