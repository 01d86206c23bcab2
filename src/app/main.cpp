/*
 * Program entry point: passes the command line to runKelvo and returns its exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char *argv[])
{
    return kelvo::runKelvo(argc, argv);
}
