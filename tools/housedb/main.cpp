#include <iostream>

int main() {
    std::cerr << "usage: brellix-housedb create OUT.mdb IN.csv | check FILE.mdb\n";
    return 2;
}
