/*
 * Keeps a form's controls, focus, tab order, visibility and observers in step with each other. A
 * new control enters the lists and the name index together, while the tab sequence is only marked
 * stale and built again when asked for. What Notify reports has already been stored, so observers
 * read the new state. Handlers and observers may call back into the form, which is why focus
 * changes are numbered and unsubscribing during a notification is put off.
 */
#include "forms/form.h"

#include <algorithm>

namespace forms {
namespace {

void CollectTabOrder(const std::vector<Control*>& siblings, std::vector<Control*>& out) {
  std::vector<Control*> ordered = siblings;
  // Stable, so siblings with equal tab orders keep their order in the list. For a, a panel holding
  // b, and c, the result is a, panel, b, c.
  std::ranges::stable_sort(ordered, {}, &Control::TabOrder);
  for (Control* control : ordered) {
    out.push_back(control);
    if (const auto* container = dynamic_cast<const Container*>(control)) {
      CollectTabOrder(container->Children(), out);
    }
  }
}

}  // namespace

Form::Form(std::string name) : name_(std::move(name)) {}

// The view goes while the controls and the observer list are still whole, so its destructor can
// still use them.
Form::~Form() { view_.reset(); }

void Form::SetView(std::unique_ptr<View> view) {
  // The old view is destroyed before the new one is stored, so GetView gives nullptr while its
  // destructor runs.
  view_.reset();
  view_ = std::move(view);
}

void Form::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(nullptr, Property::Caption);
}

Control* Form::Find(std::string_view name) const {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

const std::vector<Control*>& Form::ChildrenOf(const Container* parent) const {
  return parent == nullptr ? root_ : parent->children_;
}

void Form::SetFocus(Control& control) {
  if (&control.OwnerForm() != this) {
    throw FormError("Control '" + control.Name() + "' does not belong to form '" + name_ + "'");
  }
  if (focused_ == &control) return;
  if (!control.Focusable()) {
    throw FormError(std::string(KindName(control.Kind())) + " '" + control.Name() +
                    "' cannot take the focus");
  }
  if (!control.CanFocus()) throw FormError("Cannot focus a disabled or invisible window");

  // A nested SetFocus made by the exit handler raises the counter too, so a differing number
  // afterwards means that the nested change has won.
  const unsigned long change = ++focus_changes_;
  if (Control* leaving = focused_) {
    // While the exit handler runs nobody holds the focus, so a focus change it makes is a
    // plain entry and wins over this one.
    focused_ = nullptr;
    try {
      leaving->FocusLosing();
      if (leaving->OnExit) leaving->OnExit();
    } catch (...) {
      // The old control gets the focus back only if no nested change has moved it in the meantime.
      if (focus_changes_ == change) focused_ = leaving;
      throw;
    }
    if (focus_changes_ != change) return;
    // The exit handler may have disabled or hidden the target. The form is then left without a
    // focused control, and observers are told so.
    if (!control.CanFocus()) {
      Notify(nullptr, Property::Focus);
      return;
    }
  }
  focused_ = &control;
  Notify(nullptr, Property::Focus);
  control.FocusGained();
  if (control.OnEnter) control.OnEnter();
}

const std::vector<Control*>& Form::TabSequence() const {
  if (!tab_sequence_valid_) {
    tab_sequence_.clear();
    CollectTabOrder(root_, tab_sequence_);
    // Each control remembers its position, so that FindNext can start from it without a search.
    for (std::size_t i = 0; i < tab_sequence_.size(); ++i) tab_sequence_[i]->tab_index_ = i;
    tab_sequence_valid_ = true;
  }
  return tab_sequence_;
}

Control* Form::FindNext(const Control* from, bool forward, bool check_tab_stop) const {
  // Must come before `tab_index_` is read below, since this call brings the indexes up to date.
  const std::vector<Control*>& sequence = TabSequence();
  const auto count = static_cast<long>(sequence.size());
  if (count == 0) return nullptr;
  const bool placed = from != nullptr && &from->OwnerForm() == this;
  const long start = placed ? static_cast<long>(from->tab_index_) : (forward ? -1 : count);
  for (long step = 1; step <= count; ++step) {
    // Adding `count` keeps the index from going negative: with 4 controls, one step back from 0
    // gives (-1 % 4 + 4) % 4 = 3. Without `from`, going back starts at 4 and tries 3, 2, 1, 0. The
    // last step reaches `from` itself.
    const long i = ((forward ? start + step : start - step) % count + count) % count;
    Control* candidate = sequence[static_cast<std::size_t>(i)];
    if (candidate->CanFocus() && (!check_tab_stop || candidate->TabStop())) return candidate;
  }
  return nullptr;
}

Control* Form::SelectNext(bool forward) {
  Control* next = FindNext(focused_, forward);
  if (next != nullptr) SetFocus(*next);
  return focused_;
}

void Form::Show() {
  if (!visible_) {
    visible_ = true;
    Notify(nullptr, Property::Visible);
    if (!shown_once_) {
      shown_once_ = true;
      if (OnShow) OnShow();
    }
  }
  // Runs on each call, also when the form was visible already.
  Activate();
}

void Form::Activate() {
  if (OnActivate) OnActivate();
}

void Form::Close() {
  if (modal_) {
    if (modal_result_ == ModalResult::None) SetModalResult(ModalResult::Cancel);
    return;
  }
  if (!visible_) return;
  if (OnClose) OnClose();
  visible_ = false;
  Notify(nullptr, Property::Visible);
}

void Form::SetModalResult(ModalResult result) {
  if (result == modal_result_) return;
  modal_result_ = result;
  Notify(nullptr, Property::ModalResult);
}

void Form::BeginModal() {
  modal_ = true;
  // A result left from an earlier session would keep Close from setting Cancel.
  modal_result_ = ModalResult::None;
  Show();
}

void Form::EndModal() {
  modal_ = false;
  const auto hide = [this] {
    visible_ = false;
    Notify(nullptr, Property::Visible);
  };
  try {
    if (OnClose) OnClose();
  } catch (...) {
    // The form is hidden even when OnClose throws, and the exception then goes on to the caller.
    hide();
    throw;
  }
  hide();
}

void Form::RunUserAction(const std::function<void()>& action) {
  try {
    // Has to stand before the catch-all, which would otherwise pass the error to OnError.
    action();
  } catch (const ScriptError&) {
    throw;
  } catch (...) {
    if (!OnError) throw;
    OnError(std::current_exception());
  }
}

int Form::Subscribe(Observer observer) {
  // Ids start at 1, which leaves 0 free to mark an entry as unsubscribed.
  observers_.push_back({.id = next_observer_, .observer = std::move(observer)});
  return next_observer_++;
}

void Form::Unsubscribe(int id) {
  if (notifying_ == 0) {
    std::erase_if(observers_, [id](const Subscription& entry) { return entry.id == id; });
    return;
  }
  // The observer may be the one running: it stays in place until the notification ends.
  for (Subscription& entry : observers_) {
    if (entry.id == id) {
      entry.id = 0;
      unsubscribed_while_notifying_ = true;
    }
  }
}

void Form::CheckNewName(const std::string& name) const {
  if (name.empty()) throw FormError("A control of form '" + name_ + "' needs a name");
  if (Find(name) != nullptr) {
    throw FormError("Form '" + name_ + "' already has a control named '" + name + "'");
  }
}

// Expects CheckNewName to have passed: emplace would leave an existing name pointing to its old
// control.
void Form::Adopt(std::unique_ptr<Control> control) {
  Control* adopted = control.get();
  owned_.push_back(std::move(control));
  controls_.push_back(adopted);
  by_name_.emplace(adopted->Name(), adopted);
  // Read before the control joins the list, so the first one gets 0 and each later one the number
  // of controls then directly on the form.
  adopted->tab_order_ = static_cast<int>(root_.size());
  root_.push_back(adopted);
  TabOrderChanged();
}

std::vector<Control*>& Form::ChildList(Container* parent) {
  return parent == nullptr ? root_ : parent->children_;
}

void Form::Notify(Control* control, Property property) {
  if (observers_.empty()) return;
  struct Depth {
    Form& form;
    explicit Depth(Form& f) : form(f) { ++form.notifying_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    // Runs also when an observer throws. Only the outermost notification erases the marked
    // entries, because erasing sooner would shift those that an outer loop still reaches by index.
    ~Depth() {
      if (--form.notifying_ != 0 || !form.unsubscribed_while_notifying_) return;
      form.unsubscribed_while_notifying_ = false;
      std::erase_if(form.observers_, [](const Subscription& entry) { return entry.id == 0; });
    }
  };
  const Depth depth(*this);
  // By index, and only those there when the change happened: subscribing appends.
  const std::size_t count = observers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (observers_[i].id != 0) observers_[i].observer(control, property);
  }
}

// Runs neither FocusLosing nor OnExit, and picks no other control to take the focus.
void Form::CheckFocus() {
  if (focused_ != nullptr && !focused_->CanFocus()) {
    focused_ = nullptr;
    Notify(nullptr, Property::Focus);
  }
}

void Form::ThrowWrongKind(const Control& control, std::string_view wanted) const {
  throw FormError("Control '" + control.Name() + "' of form '" + name_ + "' is a " +
                  std::string(KindName(control.Kind())) + ", not a " + std::string(wanted));
}

void Form::ThrowUnknown(std::string_view name) const {
  throw FormError("Form '" + name_ + "' has no control named '" + std::string(name) + "'");
}

}  // namespace forms
