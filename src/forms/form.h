#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "forms/control.h"
#include "forms/errors.h"
#include "forms/keys.h"

namespace forms {

enum class ModalResult { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No, Close };

// What renders a form on the desktop. A form owns its view, which goes before the controls it
// shows.
class View {
 public:
  virtual ~View() = default;
};

// A window: owns its named controls, holds the focus and the keys the form itself sees, and is
// the dispatch point for everything a user does (see RunUserAction and user_input.h).
class Form {
 public:
  // A view mirrors the model through this; `control` is nullptr for a change of the form.
  using Observer = std::function<void(Control* control, Property property)>;

  explicit Form(std::string name);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Creates a control of kind T, placed on the form itself and last in its tab order:
  // Add<NumericEdit>("eNF", NumberKind::Money). Throws FormError for a name already used.
  template <class T, class... Args>
  T& Add(std::string name, Args&&... args);

  // nullptr when the form has no control of that name.
  Control* Find(std::string_view name) const;
  // Throws FormError naming the form and the control when the name is unknown or the control
  // is not a T.
  template <class T = Control>
  T& Get(std::string_view name) const;

  // Every control, in the order of creation.
  const std::vector<Control*>& Controls() const { return controls_; }
  // The children of a container, or of the form itself for nullptr.
  const std::vector<Control*>& ChildrenOf(const Container* parent) const;

  // --- Focus ---
  Control* Focused() const { return focused_; }
  // Nothing when `control` has the focus already. Otherwise runs the exit handler of the
  // focused control, then the enter handler of `control`. Throws FormError, before any
  // handler runs, for a control that cannot take the focus. An exit handler that moves the
  // focus elsewhere wins, and one that throws keeps the focus where it was. A control that
  // becomes unable to hold the focus (disabled, hidden, or inside such a container) loses it
  // without events.
  void SetFocus(Control& control);
  // Depth first: the controls of each parent in tab order, a container's children right after
  // the container. Kept until a control is added, moved or given another tab order.
  const std::vector<Control*>& TabSequence() const;
  // The next control after `from` (the start when nullptr) that can take the focus and, when
  // asked, has its tab stop on; wraps around, may give `from` itself, nullptr when none can.
  Control* FindNext(const Control* from, bool forward, bool check_tab_stop = true) const;
  // Moves the focus from the focused control; returns the control that has it now.
  Control* SelectNext(bool forward = true);

  // --- Keys the form sees before the focused control ---
  bool KeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool key_preview) { key_preview_ = key_preview; }
  std::function<void(KeyEvent&)> OnKeyDown;
  std::function<void(char32_t&)> OnKeyPress;

  // --- Life ---
  bool Visible() const { return visible_; }
  // Makes the form visible (OnShow the first time), then activates it.
  void Show();
  void Activate();
  // A modal form gets ModalResult::Cancel unless it has a result already; the Ui ends it.
  // Any other visible form runs OnClose and hides.
  void Close();
  bool IsModal() const { return modal_; }
  ModalResult GetModalResult() const { return modal_result_; }
  void SetModalResult(ModalResult result);
  // For the Ui implementations: the start (result reset, shown, activated) and the end
  // (OnClose, hidden) of a modal session.
  void BeginModal();
  void EndModal();
  std::function<void()> OnShow;
  std::function<void()> OnActivate;
  std::function<void()> OnClose;

  // --- Errors and the dispatch point ---
  std::function<void(std::exception_ptr)> OnError;
  // Runs an action started by the user. An exception escaping it goes to OnError (or on to the
  // caller when the form has none); a ScriptError always goes on to the caller.
  void RunUserAction(const std::function<void()>& action);

  // --- Observers ---
  // Observers are told in the order they subscribed. One that subscribes while the others are
  // being told hears from the next change on; one that unsubscribes is not told any more, not
  // even of the change being reported.
  int Subscribe(Observer observer);
  void Unsubscribe(int id);

  View* GetView() const { return view_.get(); }
  void SetView(std::unique_ptr<View> view);

 private:
  friend class Control;

  void CheckNewName(const std::string& name) const;
  void Adopt(std::unique_ptr<Control> control);
  std::vector<Control*>& ChildList(Container* parent);
  void Notify(Control* control, Property property);
  // The tab sequence is built again when next asked for.
  void TabOrderChanged() { tab_sequence_valid_ = false; }
  // Drops the focus of a control that can no longer hold it.
  void CheckFocus();
  [[noreturn]] void ThrowWrongKind(const Control& control, std::string_view wanted) const;
  [[noreturn]] void ThrowUnknown(std::string_view name) const;

  std::string name_;
  std::string caption_;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> controls_;
  std::vector<Control*> root_;
  std::map<std::string, Control*, std::less<>> by_name_;
  Control* focused_ = nullptr;
  unsigned long focus_changes_ = 0;
  bool key_preview_ = false;
  bool visible_ = false;
  bool shown_once_ = false;
  bool modal_ = false;
  ModalResult modal_result_ = ModalResult::None;
  // A deque, so that an observer being told stays in place while others subscribe.
  struct Subscription {
    int id;  // 0 once unsubscribed during a notification; dropped when the last one ends
    Observer observer;
  };
  std::deque<Subscription> observers_;
  int next_observer_ = 1;
  int notifying_ = 0;
  bool unsubscribed_while_notifying_ = false;
  mutable std::vector<Control*> tab_sequence_;
  mutable bool tab_sequence_valid_ = false;
  std::unique_ptr<View> view_;
};

template <class T, class... Args>
T& Form::Add(std::string name, Args&&... args) {
  static_assert(std::is_base_of_v<Control, T>, "a form holds controls only");
  CheckNewName(name);
  auto control = std::make_unique<T>(CreationKey{}, *this, name, std::forward<Args>(args)...);
  T& result = *control;
  Adopt(std::move(control));
  return result;
}

template <class T>
T& Form::Get(std::string_view name) const {
  Control* control = Find(name);
  if (control == nullptr) ThrowUnknown(name);
  if (auto* typed = dynamic_cast<T*>(control)) return *typed;
  ThrowWrongKind(*control, T::kTypeName);
}

}  // namespace forms
