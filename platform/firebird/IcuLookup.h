#pragma once

// The embedded engine's look-up of the Unicode library (ICU), answered from the engine folder.
//
// The engine does not know which ICU the system has: it tries one file name after another
// (libicuuc.so.5, libicuuc.so.5_2, libicuuc.so.52, then every minor of versions 4 to 7,
// each through the whole library search path), some 470 loads and 2,000 failed opens
// before it reaches the version installed, in every process that starts it. No setting of
// the engine changes that order. The build writes into the engine folder an "icu" folder
// that names the ICU it found, one link per library under the name the engine asks for
// ("libicuuc.so.72", "libicui18n.so.72"); a program of the build answers the engine's loads
// of ICU libraries from it: a named library is loaded from its link at once, any other
// version is refused without a search. Without that folder the look-up goes on as before.

#include <string>
#include <vector>

namespace fb {

struct IcuAnswer {
    enum Kind {
        NotIcu, // not a load of an ICU library by bare name: the loader does it
        Load,   // load `path`, the engine folder's link
        Refuse, // a version the folder does not name: not found, without searching
    };
    Kind kind = NotIcu;
    std::string path;
};

// The answer to a load of `file` when the engine folder's "icu" folder `folder` holds the
// links `named` (their file names). A library the folder names no version of (or an empty
// folder) is left to the loader.
IcuAnswer icuAnswer(const char* file, const std::string& folder, const std::vector<std::string>& named);

// The same for a program of the build: the "icu" folder of the engine folder in FIREBIRD,
// read the first time an ICU library is asked for (or by prepareIcuLookup).
IcuAnswer icuAnswer(const char* file);

// Reads the engine folder's "icu" folder now, once FIREBIRD is decided (the database layer
// calls it before it first loads the client library).
void prepareIcuLookup();

} // namespace fb
