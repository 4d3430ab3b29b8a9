// The Zestrel host: runs the app on this machine.
#include <cstdio>

int main(int, char**) {
    std::printf("zestrel: host started\n");
    return 0;
}
