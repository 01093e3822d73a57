/*
 * Entry point: hands the arguments to RunOrvik and returns its exit code.
 */
#include "app/Startup.h"

int main(int argc, char **argv)
{
    return corvane::RunOrvik(argc, argv);
}
