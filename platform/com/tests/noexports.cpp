// A loadable file that is no component: it lacks every export a component has. Its static
// constructor leaves a marker file where BRELLIX_MARKER_FILE says, so a test can see whether any of
// its code ran.
#include <cstdio>
#include <cstdlib>

namespace {

struct LeavesAMarker {
    LeavesAMarker() {
        if (const char* marker = std::getenv("BRELLIX_MARKER_FILE"))
            if (std::FILE* file = std::fopen(marker, "w"))
                std::fclose(file);
    }
} leavesAMarker;

} // namespace

extern "C" int brellixNotAComponent() {
    return 0;
}
