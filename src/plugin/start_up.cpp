/*
 * Builds the main window, fills it from the host's arguments and reports what goes wrong on the
 * way. StartMainWindow constructs the window with AttachSubsystems, places it, and lets Prepare
 * hand over the token, open the connection and, last of all, show the window. Its catch blocks
 * turn failures into a message box and a null result, except ScriptError, which passes to the
 * caller.
 */
#include "plugin/start_up.h"

#include <dlfcn.h>

#include <chrono>
#include <exception>

#include "batch/batch_run.h"
#include "chain/chain.h"
#include "db/installation.h"
#include "forms/errors.h"
#include "publishing/publishing.h"
#include "tables/promotional_tables.h"
#include "window/error_log.h"
#include "window/library_state.h"
#include "workspace/workspace.h"

namespace plugin {
namespace {

using SetLibOpenFunction = void (*)(std::int32_t);

void AttachSubsystems(window::TFormPrincipal& window) {
  workspace::AttachWorkspace(window);
  publishing::AttachPublishing(window);
  tables::AttachPromotionalTables(window);
  batch::AttachBatch(window);
  chain::AttachChainView(window);
}

void Prepare(window::TFormPrincipal& window, const CallArguments& arguments,
             const std::function<void(std::int32_t)>& hand_token_to_host) {
  window.HostToken = arguments.host_token;
  if (hand_token_to_host) hand_token_to_host(arguments.host_token);
  window.SetCaption(arguments.caption);
  window::MainControls& sections = window.Sections();
  sections.header.FCaption.SetCaption(arguments.caption);
  window::LibraryState& shared = window::Shared();
  shared.CurrentUser = arguments.user_name;

  // Closed first, so that the path and credentials are set on a closed connection and Open uses
  // the new ones.
  window.AIBKOA.Close();
  window.AIBKOA.SetPath(arguments.database_path);
  window.AIBKOA.SetCredentials(arguments.user_name, arguments.password);
  window.AIBKOA.Open();
  shared.HomeDatabasePath = arguments.database_path;

  forms::Control& group = sections.header.Grupo;
  // Centres the group and keeps its top: with a client width of 1000 and a group 300 wide, the
  // left edge is 500 - 150 = 350.
  group.SetPosition(window.ClientWidth / 2 - group.GetBounds().width / 2, group.GetBounds().top);
  if (window.hooks.ClearFooter) window.hooks.ClearFooter();
  shared.BatchRunning = false;
  shared.BatchSave = false;
  for (forms::Control* label :
       {&sections.header.Label57, &sections.status.Label8, &sections.header.LabelLucroMirave}) {
    label->SetCaption("");
  }
  // The connection stays on the host's database until the user picks a store.
  forms::ComboBox& stores = sections.header.eLojas;
  stores.SetItemIndex(0);
  window.SetFocus(stores);
  // Set between the two focus changes, so whatever leaving the list sets off already finds the new
  // key.
  shared.StoreKey = stores.Text();
  window.SetFocus(sections.header.eCodigo);
  sections.footer.panCompras.SetPosition(7, 2);
  window.Show();
}

}  // namespace

std::unique_ptr<window::TFormPrincipal> StartMainWindow(
    forms::Ui& ui, const CallArguments& arguments,
    const std::function<void(std::int32_t)>& hand_token_to_host,
    const std::function<void(window::TFormPrincipal&)>& place) {
  try {
    auto window = std::make_unique<window::TFormPrincipal>(ui, AttachSubsystems);
    if (place) place(*window);
    Prepare(*window, arguments, hand_token_to_host);
    return window;
  } catch (const forms::ScriptError&) {
    // Left to the caller, which must be ready to catch it; the window is destroyed on the way out.
    throw;
  } catch (const std::exception& error) {
    // The window was a local of the try block, so it is already destroyed when the box appears.
    ui.MessageBox(error.what(), arguments.caption, forms::Icon::Information);
  } catch (...) {
    ui.MessageBox("Erro desconhecido", arguments.caption, forms::Icon::Information);
  }
  return nullptr;
}

void LogEscapedError(const std::string& caption, std::exception_ptr error) noexcept {
  try {
    window::LogError(db::HostFolder(), {.message = window::ErrorMessage(error),
                                        .kind = window::ErrorKind(error),
                                        .window_caption = caption,
                                        .time = std::chrono::system_clock::now()});
  } catch (...) {
    // Not even the host folder could be found: nothing more can be done here.
  }
}

void HandTokenToHost(std::int32_t token) noexcept {
  try {
    // A null name gives a handle on the running program itself, where dlsym looks for SetLibOpen;
    // when the symbol is missing, the token is simply not passed on.
    void* host = dlopen(nullptr, RTLD_NOW);
    if (host == nullptr) return;
    if (auto set_lib_open = reinterpret_cast<SetLibOpenFunction>(dlsym(host, "SetLibOpen"))) {
      set_lib_open(token);
    }
    dlclose(host);
  } catch (...) {
    // The host's business; the start-up goes on.
  }
}

}  // namespace plugin
