#pragma once

// The whole toolkit model, for window code.
#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/control.h"
#include "forms/control_table.h"
#include "forms/edit.h"
#include "forms/errors.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/keys.h"
#include "forms/menu.h"
#include "forms/numbers.h"
#include "forms/numeric_edit.h"
#include "forms/simple_controls.h"
#include "forms/table.h"
#include "forms/ui.h"
#include "forms/user_input.h"
