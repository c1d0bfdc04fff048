#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "forms/table.h"

// The batch list's file: the in-memory table's XML data packet (DATAPACKET, METADATA with one
// FIELD per field, ROWDATA with one ROW per row carrying its non-empty fields as attributes).
namespace batch {

// A list file that cannot be read or written; the text names the file and the cause.
class ListFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// CalcTemp.xml in the list folder.
std::filesystem::path ListFilePath();

// Writes the rows (all of them, also those a filter hides) to a temporary file beside `path`
// and renames it over `path`, creating the folder and its parents first: a failure leaves the
// previous file as it was. Throws ListFileError.
void WriteListFile(const forms::Table& list, const std::filesystem::path& path);

// A new list (NewList) holding the file's rows. Throws ListFileError for a file that cannot be
// read, is not a data packet, or whose fields are not the list record's.
std::shared_ptr<forms::Table> ReadListFile(const std::filesystem::path& path);

}  // namespace batch
