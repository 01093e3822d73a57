/*
 * Starts the uninstaller application and returns its run result as exit code.
 */
#include "uninstaller/CTamberlowApp.h"

int main(int argc, char *argv[])
{
    corvane::uninstaller::CTamberlowApp app(argc, argv);
    return app.run();
}
