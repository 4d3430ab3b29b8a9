// The app's in-process palette compressor as a command: the same options, files and statuses
// (`pngcompress --speed 3 --floyd=1 256 --force --output out.png -- in.png`).
#include "app/pngcompress/pngcompress.h"

int main(int argc, char* argv[]) { return pngcompress_run(argc, argv); }
