/*
 * Loads a shared library and turns its exported C functions into typed pointers, all of them or
 * none. After Load() has succeeded, the object just calls through those pointers, converting
 * between QString and the raw UTF-16 and UTF-8 texts of the C side.
 */
#include "plugin_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace host {
namespace {

template <class Entry>
bool Resolve(void* handle, const char* name, Entry& entry, QString& error) {
  // The target type comes from the member passed in; dlsym() cannot check it against the real
  // function.
  entry = reinterpret_cast<Entry>(dlsym(handle, name));
  if (entry == nullptr) error = QStringLiteral("the library has no entry %1").arg(name);
  return entry != nullptr;
}

}  // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::Load(const QString& path, QString& error) {
  // RTLD_NOW makes an unresolved function fail here instead of at a later call.
  void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = QString::fromLocal8Bit(dlerror());
    return nullptr;
  }
  std::unique_ptr<PluginLibrary> library(new PluginLibrary(handle));
  // CallProc is looked up last: if any name is missing, call_proc_ is still null, and that is how
  // the destructor knows to close the handle.
  if (!Resolve(handle, "Description", library->description_, error) ||
      !Resolve(handle, "Category", library->category_, error) ||
      !Resolve(handle, "SelectIcon", library->select_icon_, error) ||
      !Resolve(handle, "CategoryIcon", library->category_icon_, error) ||
      !Resolve(handle, "CallProc", library->call_proc_, error)) {
    return nullptr;
  }
  return library;
}

// The plug-in's windows live until the process ends, so the library is never unloaded: only a
// library that failed its look-up is closed.
PluginLibrary::~PluginLibrary() {
  if (call_proc_ == nullptr) dlclose(handle_);
}

QString PluginLibrary::TakeText(TextEntry entry) {
  char16_t* text = entry();
  if (text == nullptr) return {};
  QString copy = QString::fromUtf16(text);
  std::free(text);
  return copy;
}

void PluginLibrary::CallProc(const QString& caption, std::uintptr_t parent, std::int32_t token,
                             const QString& database, const QString& user,
                             const QByteArray& password) const {
  // The toUtf8() temporaries last until this call returns, so the plug-in must copy any text it
  // keeps.
  call_proc_(caption.toUtf8().constData(), parent, token, 0, database.toUtf8().constData(),
             user.toUtf8().constData(), password.constData(), "");
}

}  // namespace host
