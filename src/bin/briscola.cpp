/*
 * Starts the program, giving the desktop runner a function that makes the Main object.
 */
#include "Main.h"
#include "Platform/Desktop.h"

int main(int argc, char** argv) {
    return briscola::runOnDesktop(argc, argv, [] { return briscola::make<briscola::Main>(); });
}
