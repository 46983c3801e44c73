// velmorantix: the program's entry point.
#include <cstdio>

int main() {
    std::puts("VELMORANTIX");
    return 0;
}
