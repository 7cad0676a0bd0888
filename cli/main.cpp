/*
 * Program entry: passes the raw arguments to corvane::cli::Main and returns its exit code.
 */
#include "cli/CommandLine.h"

int main(int argc, char** argv)
{
    return corvane::cli::Main(argc, argv);
}
