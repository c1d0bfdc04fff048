// calcprod-batch --host-dir DIR --store KEY --user NAME --sheet FILE [options]
//
// Imports a spreadsheet into the batch list of a store and runs it without anybody at the
// screen (see cli/batch_command.h and the README's "Scheduled batch runs").
#include <iostream>

#include "cli/batch_command.h"

int main(int argc, char** argv) { return cli::BatchMain(argc, argv, std::cout, std::cerr); }
