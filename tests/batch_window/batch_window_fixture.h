#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "batch/list_file.h"
#include "batch/list_record.h"
#include "forms/table.h"
#include "window_support/chain_fixture.h"

namespace batchtest {

// One list row as the list file holds it: field name and value.
using ListRow = std::vector<std::pair<std::string, forms::Value>>;

// The main window at the head store with the calculation right and the family of 1000123.
class BatchWindowTest : public testsupport::ChainTest {
 protected:
  void SetUp() override {
    Grant("PERMISSAO_CALCULO", "CAIXA", 1);
    SeedFamily("MIRAVE");
    Start("MIRAVE");
  }

  // Opens the batch window, runs the lines in it and closes it with "Fechar".
  std::string InBatchWindow(const std::string& lines) {
    return Run("click Button5\n" + lines + "click btFechar\n");
  }

  // Writes a list file with these rows into the test's folder; returns its path.
  std::filesystem::path WriteList(const std::string& name, const std::vector<ListRow>& rows) {
    const std::shared_ptr<forms::Table> list = batch::NewList();
    for (const ListRow& cells : rows) {
      const int row = list->AppendRow();
      for (const auto& [field, value] : cells) list->Set(row, field, value);
    }
    const std::filesystem::path path = Folder() / name;
    batch::WriteListFile(*list, path);
    return path;
  }

  // The list the window stored when it closed.
  std::shared_ptr<forms::Table> StoredList() {
    return batch::ReadListFile(ListFolder() / "CalcTemp.xml");
  }
};

}  // namespace batchtest
