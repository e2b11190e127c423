#include <cstdio>

int main() {
    std::puts("zev: the desktop is not built yet");
    return 0;
}
