/*
 * Gives the whole process one LibraryState, created on first call.
 */
#include "window/library_state.h"

namespace window {

LibraryState& Shared() {
  static LibraryState state;
  return state;
}

}  // namespace window
