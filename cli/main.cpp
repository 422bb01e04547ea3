#include <cerrno>
#include <iostream>

#include "cli/cli.h"
#include "fileio/outputfile.h"

int main(int argc, char** argv)
{
    // Before anything opens a descriptor of its own under 0, 1 or 2.
    kv::HoldClosedStandardDescriptors();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    int status = kv::RunCli(args, std::cout, std::cerr);
    // Whatever is still buffered for standard output must reach it too.
    errno = 0;
    if (!std::cout.flush() && status != kv::exUsage) {
        std::cerr << "korvanta-cli: " << kv::StdoutError() << "\n";
        status = kv::exUsage;
    }
    return status;
}
