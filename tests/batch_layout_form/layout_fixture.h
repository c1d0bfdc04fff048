/*
 * Gives the tests a layout file inside the test's own folder, a headless UI to run the form with,
 * and lookups that turn names into typed controls.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "batch/import_layout.h"
#include "batch/layout_form.h"
#include "forms/headless_ui.h"
#include "support/database_test.h"

namespace layouttest {

// A layout file in a folder of the test's own, and the form over it.
class LayoutFormTest : public testsupport::DatabaseTest {
 protected:
  std::filesystem::path File() const { return Folder() / "config_columns.ini"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // Loaded() reads it.
  void WriteFile(const std::string& text) const { std::ofstream(File()) << text; }
  batch::ImportLayout Loaded() const {
    batch::ImportLayout layout;
    batch::LoadImportLayout(layout, File());
    return layout;
  }

  static forms::Edit& Field(const forms::Form& form, std::string_view name) {
    return form.Get<forms::Edit>(name);
  }
  static forms::ComboBox& Rule(const forms::Form& form, std::string_view column) {
    return form.Get<forms::ComboBox>("eRegra" + std::string(column));
  }

  forms::HeadlessUi ui;
};

}  // namespace layouttest
