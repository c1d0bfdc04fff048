#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/import_layout.h"
#include "batch/layout_form.h"
#include "forms/forms.h"
#include "forms/headless_ui.h"
#include "forms/numbers.h"
#include "forms/numeric_edit.h"
#include "forms/user_input.h"
#include "publishing/flags_dialog.h"
#include "targets.h"
#include "window/main_window.h"

namespace fuzz {
namespace {

constexpr forms::Key kKeys[] = {
    forms::Key::Enter,  forms::Key::Escape, forms::Key::Tab,   forms::Key::Backspace,
    forms::Key::Delete, forms::Key::End,    forms::Key::Right, forms::Key::Left,
    forms::Key::Home,   forms::Key::Up,     forms::Key::Down,  forms::Key::F5,
    forms::Key::F6,
};

// Takes the input a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ == size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// One character as the keyboard sends it: ASCII, or a code point of two bytes (Latin letters
// and beyond).
char32_t NextCharacter(Bytes& bytes) {
  const std::uint8_t first = bytes.Next();
  if (first < 0x80) return first;
  return static_cast<char32_t>(((first & 0x7F) << 8) | bytes.Next());
}

// [-] digits and points, [, digits]: a text the field reads as a number; no comma without
// decimals.
bool IsNumberText(std::string_view text, int decimals) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t comma = text.find(',');
  if (comma != std::string_view::npos && decimals == 0) return false;
  const std::string_view whole = text.substr(0, comma);
  const std::string_view fraction =
      comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  return whole.find_first_not_of("0123456789.") == std::string_view::npos &&
         fraction.find_first_not_of("0123456789") == std::string_view::npos;
}

void CheckNumericEdits(const forms::Form& form) {
  for (const forms::Control* control : form.Controls()) {
    const auto* field = dynamic_cast<const forms::NumericEdit*>(control);
    if (field == nullptr) continue;
    Require(IsNumberText(field->Text(), field->Decimals()), "a number field holds a number");
    if (field != form.Focused()) {
      Require(
          field->Text() == forms::FormatFixed(field->GetValue(), field->Decimals(),
                                              field->GetNumberKind() == forms::NumberKind::Money),
          "a number field left shows its value in the form of its kind");
    }
  }
}

// The fields the form lets the user type into, and the controls a click changes.
struct Targets {
  std::vector<forms::Control*> fields;
  std::vector<forms::Control*> clicks;
};

Targets TargetsOf(const forms::Form& form) {
  Targets targets;
  for (forms::Control* control : form.Controls()) {
    switch (control->Kind()) {
      case forms::ControlKind::Edit:
      case forms::ControlKind::NumericEdit:
        targets.fields.push_back(control);
        break;
      case forms::ControlKind::CheckBox:
      case forms::ControlKind::RadioButton:
        targets.clicks.push_back(control);
        break;
      default:
        break;
    }
  }
  return targets;
}

// Key strokes, characters, focus changes and clicks, in the order of the input.
void Drive(forms::Form& form, Bytes& bytes, const Targets& targets,
           const std::function<void()>& check) {
  while (!bytes.Empty()) {
    const std::uint8_t op = bytes.Next();
    switch (op % 8) {
      case 0:
      case 1:
      case 2:
      case 3:
        forms::UserCharacter(form, NextCharacter(bytes));
        break;
      case 4: {
        const std::uint8_t key = bytes.Next();
        forms::UserKey(form, kKeys[key % std::size(kKeys)], {.shift = (key & 0x80) != 0});
        break;
      }
      case 5:
      case 6:
        if (!targets.fields.empty()) {
          forms::Control& field = *targets.fields[bytes.Next() % targets.fields.size()];
          if (field.CanFocus()) forms::UserFocus(field);
        }
        break;
      default:
        if (!targets.clicks.empty()) {
          forms::UserClick(*targets.clicks[bytes.Next() % targets.clicks.size()]);
        }
        break;
    }
    check();
  }
}

void MainWindow(Bytes& bytes) {
  forms::HeadlessUi ui;
  window::TFormPrincipal form(ui, {});
  const Targets targets = TargetsOf(form);
  Drive(form, bytes, targets, [&form] { CheckNumericEdits(form); });
}

void FlagsDialog(Bytes& bytes) {
  publishing::TFormFlags form;
  const Targets targets = TargetsOf(form);
  Drive(form, bytes, targets, [&form] {
    for (int i = 1; i <= 6; ++i) {
      const std::string& text = form.Get<forms::Edit>("eFlag" + std::to_string(i)).Text();
      Require(text.find_first_not_of("0123456789") == std::string::npos, "a flag is digits");
    }
    form.Flags();
  });
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The layout form, with its "Ok" among the clicks: what it stores reads back as typed.
void LayoutForm(Bytes& bytes) {
  forms::HeadlessUi ui;
  const std::filesystem::path file = Scratch() / "config_columns.ini";
  std::filesystem::remove(file);
  batch::TFormConfig form(ui, file);
  form.Fill(batch::ImportLayout{});
  batch::LayoutControls& c = form.Controls();
  Targets targets = TargetsOf(form);
  targets.clicks.push_back(&c.btOk);
  Drive(form, bytes, targets, [&] {
    // The form's Controls() names its layout's fields; these are all of the form's.
    for (const forms::Control* control : static_cast<const forms::Form&>(form).Controls()) {
      const auto* edit = dynamic_cast<const forms::Edit*>(control);
      if (edit == nullptr) continue;
      const std::string_view allowed =
          edit == &c.eCabecalho || edit == &c.eAba ? "0123456789." : "abcdefghijklmnopqrstuvwxyz";
      const bool digits = allowed.front() == '0';
      const std::size_t found =
          digits ? edit->Text().find_first_not_of(allowed) : edit->Text().find_first_of(allowed);
      Require(found == std::string::npos, "a layout field takes only its characters");
    }
    if (form.GetModalResult() != forms::ModalResult::Ok) return;
    batch::ImportLayout stored;
    batch::LoadImportLayout(stored, file);
    int header = 0;
    std::from_chars(c.eCabecalho.Text().data(),
                    c.eCabecalho.Text().data() + c.eCabecalho.Text().size(), header);
    Require(stored.Cabecalho == header, "the header line stored is the one typed");
    Require(stored.Codigo == Trimmed(c.eCodigo.Text()), "the code column stored is the one typed");
    form.SetModalResult(forms::ModalResult::None);
  });
}

}  // namespace

// Keys typed into the fields of the windows, which keep every field's text one it can read.
int FieldKeys(const std::uint8_t* data, std::size_t size) {
  // An error the main window reports goes to the error log of the host folder.
  static const bool host_folder = setenv("CALCPROD_HOST_DIR", Scratch().c_str(), 1) == 0;
  Require(host_folder, "the host folder is set");
  Bytes bytes(data, size);
  switch (bytes.Next() % 3) {
    case 0:
      MainWindow(bytes);
      break;
    case 1:
      FlagsDialog(bytes);
      break;
    default:
      LayoutForm(bytes);
      break;
  }
  return 0;
}

}  // namespace fuzz
