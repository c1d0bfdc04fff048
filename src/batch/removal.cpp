/*
 * Deletes from TABELA the rows belonging to the products shown in the batch list, narrowed to one
 * promotional table or to everything but each product's own row. The user confirms first, then one
 * DELETE runs per shown row, and a box reports the count or the failure.
 */
#include <chrono>
#include <exception>
#include <string>
#include <string_view>

#include "batch/batch_window.h"
#include "db/installation.h"
#include "forms/ui.h"
#include "window/error_log.h"
#include "window/library_state.h"
#include "window/main_window.h"

namespace batch {
namespace {

// What each item of "Tirar Tabela" keeps of a family's table rows: "TODAS" all but the
// reference product's own row.
std::string_view ConditionOf(std::string_view table_name) {
  // Each promotional table owns one million codes, both ends included. Any name not matched here
  // falls to the last return, so a new menu item needs a line of its own or it acts as "TODAS".
  if (table_name == "50.000") return "AND CODIGO BETWEEN 5000000 AND 5999999";
  if (table_name == "60.000") return "AND CODIGO BETWEEN 6000000 AND 6999999";
  if (table_name == "70.000") return "AND CODIGO BETWEEN 7000000 AND 7999999";
  if (table_name == "80.000") return "AND CODIGO BETWEEN 8000000 AND 8999999";
  if (table_name == "90.000") return "AND CODIGO BETWEEN 9000000 AND 9999999";
  return "AND CODIGO <> CODREF";
}

}  // namespace

void TFrmLote::RemoveListFromTable(const std::string& table_name) {
  forms::Ui& ui = main_.UserInterface();
  // Any answer but Yes leaves before the database is touched.
  if (ui.MessageBox("Deseja remover estes produtos da tabela " + table_name + " na empresa " +
                        window::Shared().StoreKey + "?",
                    "Confirmação", forms::Icon::Question,
                    forms::Buttons::YesNo) != forms::ModalResult::Yes) {
    return;
  }
  // The newline keeps the condition apart from the parameter name, which would otherwise read
  // ":CodigoAND". For code 1234567 and "60.000", the rows with CODREF 1234567 and CODIGO 6000000
  // to 6999999 go.
  const std::string statement =
      "DELETE FROM TABELA WHERE CODREF = :Codigo\n" + std::string(ConditionOf(table_name));
  int count = 0;
  try {
    for (const int row : list_->ShownRows()) {
      main_.AIBKOA.Execute(statement,
                           {{"Codigo", static_cast<std::int64_t>(list_->Number(row, "Codigo"))}});
      ++count;
    }
  } catch (const std::exception&) {
    // The box names no cause; the log keeps it for whoever looks into it.
    const std::exception_ptr error = std::current_exception();
    window::LogError(db::HostFolder(), {.message = window::ErrorMessage(error),
                                        .kind = window::ErrorKind(error),
                                        .window_caption = Caption(),
                                        .time = std::chrono::system_clock::now()});
    ui.MessageBox("Ocorreu algum erro ao tenter remover os produtos da tabela " + table_name, "",
                  forms::Icon::Error);
    // The first failing row ends the loop, and returning here keeps the closing count from being
    // shown after the error box.
    return;
  }
  ui.MessageBox(count > 0
                    ? std::to_string(count) + " produtos foram removidos da tabela " + table_name
                    : "Nenhum produto para ser removido da tabela " + table_name,
                "");
}

}  // namespace batch
