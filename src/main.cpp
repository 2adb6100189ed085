#include "shell/startup.h"

int main(int argc, char** argv) { return zu::ProgramMain(argc, argv); }
