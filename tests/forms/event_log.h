/*
 * Collects control events in the order they fire, as strings that a test compares with one
 * expected list. Watch replaces the handlers a control had, and Take empties the log for the next
 * check.
 */
#pragma once

#include <string>
#include <vector>

#include "forms/control.h"

namespace forms_test {

// Records the events of the controls it watches as "enter:name", "exit:name", ...
struct EventLog {
  std::vector<std::string> events;

  void Watch(forms::Control& control) {
    // The handlers hold a copy of the name but only the address of the log, so the log must not
    // move while the control can fire.
    const std::string name = control.Name();
    control.OnEnter = [this, name] { events.push_back("enter:" + name); };
    control.OnExit = [this, name] { events.push_back("exit:" + name); };
    control.OnClick = [this, name] { events.push_back("click:" + name); };
    control.OnChange = [this, name] { events.push_back("change:" + name); };
    control.OnMouseDown = [this, name](const forms::MouseEvent&) {
      events.push_back("down:" + name);
    };
    control.OnMouseUp = [this, name](const forms::MouseEvent&) { events.push_back("up:" + name); };
  }

  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
  }
};

}  // namespace forms_test
