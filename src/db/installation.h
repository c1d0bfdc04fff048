#pragma once

#include <filesystem>

namespace db {

// The folder of the host's executable, where the settings files and the error log live: the
// folder of /proc/self/exe, or the folder named by the environment variable CALCPROD_HOST_DIR,
// or the one set by SetHostFolder (tests, the headless driver), in rising order of precedence.
std::filesystem::path HostFolder();
void SetHostFolder(std::filesystem::path folder);

// The folder of the batch list and the default folder of spreadsheet files: ListaCalculo in the
// user's home, or CALCPROD_LIST_DIR, or the one set by SetListFolder.
std::filesystem::path ListFolder();
void SetListFolder(std::filesystem::path folder);

}  // namespace db
