#include <iostream>

#include "stagetablecli.h"

// Runs the stagetable command on the process arguments and the standard streams.
int main(int argc, char** argv)
{
    return runstagetable(argc, argv, std::cout, std::cerr);
}
