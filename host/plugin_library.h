#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace host {

// The plug-in as a retail host sees it: a shared library reached through its five C entries
// only.
class PluginLibrary {
 public:
  // Loads the library and looks up its entries; on failure gives nullptr and says why.
  static std::unique_ptr<PluginLibrary> Load(const QString& path, QString& error);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  QString Description() const { return TakeText(description_); }
  QString Category() const { return TakeText(category_); }
  int SelectIcon() const { return select_icon_(); }
  int CategoryIcon() const { return category_icon_(); }

  // Opens the plug-in's window inside the native window `parent`. The texts go as UTF-8.
  void CallProc(const QString& caption, std::uintptr_t parent, std::int32_t token,
                const QString& database, const QString& user, const QByteArray& password) const;

 private:
  using TextEntry = char16_t* (*)();
  using NumberEntry = std::int32_t (*)();
  using CallProcEntry = void (*)(const char*, std::uintptr_t, std::int32_t, std::int32_t,
                                 const char*, const char*, const char*, const char*);

  explicit PluginLibrary(void* handle) : handle_(handle) {}
  // The text an entry allocated, freed as the library asks.
  static QString TakeText(TextEntry entry);

  void* handle_;
  TextEntry description_ = nullptr;
  TextEntry category_ = nullptr;
  NumberEntry select_icon_ = nullptr;
  NumberEntry category_icon_ = nullptr;
  CallProcEntry call_proc_ = nullptr;
};

}  // namespace host
