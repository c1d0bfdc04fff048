#include "db/firebird.h"

namespace db::fb {

using namespace Firebird;

IMaster* Master() {
  static IMaster* const master = fb_get_master_interface();
  return master;
}

IUtil* Util() {
  static IUtil* const util = Master()->getUtilInterface();
  return util;
}

IProvider* Provider() {
  // Kept for the life of the process, as the client library keeps its own state.
  static IProvider* const provider = Master()->getDispatcher();
  return provider;
}

DatabaseError ErrorFrom(IStatus* status) {
  char text[4096];
  const unsigned length = Util()->formatStatus(text, sizeof text, status);
  const ISC_STATUS* errors = status->getErrors();
  const std::int64_t code = errors[0] == isc_arg_gds ? errors[1] : 0;
  char state[6] = {};
  fb_sqlstate(state, errors);
  std::string message(text, length < sizeof text ? length : sizeof text - 1);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return DatabaseError(message, code, state);
}

DatabaseError NotOpenError() {
  const ISC_STATUS errors[] = {isc_arg_gds, isc_bad_db_handle, isc_arg_end};
  IStatus* status = Master()->getStatus();
  status->setErrors(errors);
  DatabaseError error = ErrorFrom(status);
  status->dispose();
  return error;
}

AttachParameters::AttachParameters(Status& status, const std::string& path, const std::string& user,
                                   const std::string& password)
    : builder_(Util()->getXpbBuilder(status.get(), IXpbBuilder::DPB, nullptr, 0)) {
  try {
    // File names and user names are UTF-8, as every text of the program.
    builder_->insertTag(status.get(), isc_dpb_utf8_filename);
    if (!user.empty()) {
      builder_->insertBytes(status.get(), isc_dpb_user_name, user.data(), user.size());
    }
    if (!password.empty()) {
      builder_->insertBytes(status.get(), isc_dpb_password, password.data(), password.size());
    }
    builder_->insertString(status.get(), isc_dpb_lc_ctype, "UTF8");
    builder_->insertInt(status.get(), isc_dpb_sql_dialect, kDialect);
    // A path without a host names a file for the engine in this process. Left to the
    // default providers, a file that engine cannot open would be tried on a local server
    // too, with these credentials.
    if (path.find(':') == std::string::npos) {
      builder_->insertString(status.get(), isc_dpb_config, "Providers=Engine12");
    }
  } catch (...) {
    builder_->dispose();
    throw;
  }
}

AttachParameters::~AttachParameters() { builder_->dispose(); }

void AttachParameters::ForCreation(Status& status) {
  builder_->insertString(status.get(), isc_dpb_set_db_charset, "UTF8");
  builder_->insertInt(status.get(), isc_dpb_page_size, 8192);
}

unsigned AttachParameters::size(Status& status) const {
  return builder_->getBufferLength(status.get());
}

const unsigned char* AttachParameters::data(Status& status) const {
  return builder_->getBuffer(status.get());
}

}  // namespace db::fb
